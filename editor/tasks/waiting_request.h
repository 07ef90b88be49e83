#pragma once

// A request that waits for a model the user was asked to download. The model manager calls it
// once: ready when the model has arrived, not ready when the download was declined or did not
// finish. Once the current update has ended it runs inside an update of the window that asked,
// and there, when ready, runs `on_ready` on the editor. A window or an editor that has gone by
// then releases `on_ready` unrun, without a word.

#include <memory>
#include <utility>

#include "editor/editor.h"
#include "editor/routing/defer_editor_call.h"
#include "speech/manager/model_manager.h"
#include "ui/app.h"

namespace sound_app::editor {

inline ml::WaiterCallback waiting_request(ui::App& app, ui::WeakEntity<Editor> editor, StepOperation on_ready) {
  auto held = std::make_shared<StepOperation>(std::move(on_ready));
  return [&app, editor = std::move(editor), held](bool ready, ml::WindowHandle window) {
    if (!ready) {
      *held = nullptr;
      return;
    }
    defer_editor_call(app, ui::WindowHandle{window}, editor, std::move(*held));
  };
}

}  // namespace sound_app::editor
