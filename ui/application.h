#pragma once

// Starting the application on the platform: makes the app, calls `on_launch` once the event
// loop runs, and returns the loop's exit status when the app quits.

#include <functional>

#include "ui/app.h"

namespace ui {

int run_application(int argc, char** argv, std::function<void(App&)> on_launch);
// The same, with `prepare` run once the platform application exists, before its loop starts
// (so that nothing the system sends early is lost).
int run_application(int argc, char** argv, const std::function<void(App&)>& prepare,
                    std::function<void(App&)> on_launch);

}  // namespace ui
