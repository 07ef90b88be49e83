#pragma once

// The quit guard on Qt: an application-level filter of Qt's quit event that asks the guard's
// answer, SIGTERM and SIGINT brought to the same question through a self-pipe, and an ending
// desktop session that keeps the unsaved work at once.

#include "ui/app.h"

namespace shell::quit_guard {

// Installs the guard on the running QApplication, once; `app` must outlive its event loop.
void install(ui::App& app);

}  // namespace shell::quit_guard
