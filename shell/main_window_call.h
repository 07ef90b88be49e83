#pragma once

// Calls from outside the editor (the start screen, the learn panel) that reach the editor of the
// main window. Each reads the main window and the current editor when it runs, at the end of the
// current update cycle; with neither, or once the main window has gone, nothing runs and nothing
// is shown.

#include <expected>
#include <filesystem>
#include <vector>

#include "editor/tasks/hand_over_step.h"
#include "ui/app.h"
#include "ui/error.h"

namespace shell {

// Runs `operation` on the current editor in an update of the main window, now.
std::expected<void, ui::Error> run_in_main_window(ui::App& app, sound_app::editor::StepOperation operation);
// The same, postponed to the end of the current update cycle.
void call_main_window(ui::App& app, sound_app::editor::StepOperation operation);

// Opens each path on the current editor of the main window, after the current update cycle.
void open_paths_in_main_window(ui::App& app, std::vector<std::filesystem::path> paths);

}  // namespace shell
