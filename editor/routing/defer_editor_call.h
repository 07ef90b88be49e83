#pragma once

// A view's editor operation postponed to the end of the current update, run then in the window
// in which it was made. An editor or a window that has gone by then releases the operation
// unrun, without a word.

#include <memory>
#include <utility>

#include "editor/editor.h"
#include "editor/tasks/hand_over_step.h"
#include "ui/app.h"

namespace sound_app::editor {

inline void defer_editor_call(ui::App& app, ui::WindowHandle window, ui::WeakEntity<Editor> editor,
                              StepOperation operation) {
  auto held = std::make_shared<StepOperation>(std::move(operation));
  app.defer([window, editor = std::move(editor), held](ui::App& a) {
    (void)hand_over(a, window, HandOverStep(editor, std::move(*held)));
  });
}

}  // namespace sound_app::editor
