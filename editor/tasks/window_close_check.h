#pragma once

// Whether the editor's window may close now, asked by the window before it closes.

#include <cstdint>

#include "editor/editor.h"
#include "ui/app.h"

namespace sound_app::editor {

// The close step's answer for its creator.
enum class CloseStepResult : std::uint8_t { StayOpen = 0, MayClose = 1, WindowGone = 2 };

// Runs the editor's close request in an update of `window`: its answer; MayClose when the
// editor has gone; WindowGone when the window has (or the app is quitting).
CloseStepResult run_close_step(ui::App& app, ui::WindowHandle window, const ui::WeakEntity<Editor>& editor);

// The window's close check: the editor's answer. An app that has gone or is quitting, a window
// that has gone and an editor that has gone let the window close. It never answers for an app
// in the middle of another update: the window asks only once that update has ended
// (`ui::Window::request_close`), so unsaved work is always looked at.
bool window_may_close(const ui::WeakApp& app, ui::WindowHandle window, const ui::WeakEntity<Editor>& editor);

}  // namespace sound_app::editor
