#pragma once

// The app host's launch: what turns the state the loader read into the application's state,
// from "the framework has launched" to the hand-over to the editor start-up.

#include <functional>
#include <string_view>

#include "app/application_mode.h"
#include "app/editor_start_up.h"
#include "ui/app.h"

namespace shell {

// What the launch calls outside itself; the program's own by default, fakes in tests.
struct LaunchNeighbours {
  std::function<void(ui::App&)> install_quit_guard;
  // The component kit's own set-up (its window support).
  std::function<void(ui::App&)> initialize_kit;
  std::function<void(std::string_view icon_svg)> keep_brand_logo;
  // The update checker's set-up: the tidying task and the checker's entity and schedule.
  std::function<void(ui::App&)> set_up_updates;
  std::function<void(sound_app::app::EditorStartUp, ui::App&)> editor_start_up;
};
LaunchNeighbours program_launch_neighbours();

// Runs once, on the main thread, when the application has launched. A loader that failed logs
// "startup failed" (target shell::run) and quits: no global, no window.
void run(sound_app::app::StartupHandover handover, ui::App& app, const LaunchNeighbours& neighbours);

}  // namespace shell
