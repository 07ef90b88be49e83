#pragma once

// How a window-bound task hands its result over: to the window in which the editor is shown at
// that moment, and inside that window's update to the editor, through a hand-over step that
// holds the editor strongly. Every failure is the framework's error value, which callers make
// and discard: nothing is logged or shown, and the payload is released unrun.

#include <expected>
#include <optional>
#include <utility>

#include "editor/editor.h"
#include "editor/tasks/hand_over_step.h"
#include "ui/app.h"
#include "ui/error.h"
#include "ui/window.h"

namespace sound_app::editor {

// The window the editor is shown in: the one whose root view it is, else the window it was made
// for; none while the app quits or when it knows no window. (The main queue runs every turn
// inside an update, and a task never resumes inside an update of the editor, so an update of the
// app as such does not bar it.)
inline std::optional<ui::WindowHandle> current_window_of(ui::App& app, const ui::Entity<Editor>& editor) {
  if (app.is_quitting()) return std::nullopt;
  for (const ui::WindowHandle handle : app.windows()) {
    const ui::Window* window = app.find_window(handle.id);
    if (window && window->root_entity() == editor.id()) return handle;
  }
  const ui::WindowHandle recorded = editor.read(app).window;
  if (recorded.id == 0) return std::nullopt;
  return recorded;
}

// Runs `operation` on the editor inside an update of its current window: "entity released",
// "entity has no current window" or "window not found" when it cannot.
inline std::expected<void, ui::Error> hand_to_editor_window(ui::App& app, const ui::WeakEntity<Editor>& weak,
                                                            StepOperation operation) {
  auto editor = weak.upgrade();
  if (!editor) return std::unexpected(editor.error());
  const std::optional<ui::WindowHandle> window = current_window_of(app, *editor);
  if (!window) return std::unexpected(ui::Error::no_current_window());
  const auto ran = hand_over(app, *window, HandOverStep(std::move(*editor), std::move(operation)));
  if (!ran) return std::unexpected(ran.error());
  if (*ran == kStepNotRun) return std::unexpected(ui::Error::window_not_found());
  return {};
}

}  // namespace sound_app::editor
