#pragma once

// The one-shot step that carries a payload into one editor operation inside an update of the
// editor's window. Whoever asks the window to run it learns whether it ran; a window that has
// gone, or an editor held weakly that has gone, releases the payload without running it.

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <utility>
#include <variant>

#include "editor/editor.h"
#include "ui/app.h"
#include "ui/error.h"
#include "ui/log.h"
#include "ui/window.h"

namespace sound_app::editor {

// What a step writes for its creator.
inline constexpr std::uint8_t kStepNotRun = 0;
inline constexpr std::uint8_t kStepRan = 1;

// The editor as a step holds it: strongly, taken by a task while the editor lived, or weakly.
using StepEditor = std::variant<ui::Entity<Editor>, ui::WeakEntity<Editor>>;

// The operation a step runs; its captures are the payload.
using StepOperation = std::move_only_function<void(Editor&, EditorContext&, ui::Window&)>;

class HandOverStep {
 public:
  HandOverStep(StepEditor editor, StepOperation operation)
      : editor_(std::move(editor)), operation_(std::move(operation)) {}

  // Called by the window update with its window, or with none when the window has gone.
  std::uint8_t operator()(ui::Window* window, ui::App& app) {
    if (taken_) ui::detail::fatal("a hand-over step ran twice");
    taken_ = true;
    StepOperation operation = std::move(operation_);
    if (!window) return kStepNotRun;
    const std::optional<ui::Entity<Editor>> editor = strong_editor();
    if (!editor) {
      [[maybe_unused]] const ui::Error released = ui::Error::entity_released();
      return kStepRan;
    }
    bool ran = false;
    editor->update(app, [&](Editor& e, EditorContext& cx) {
      operation(e, cx, *window);
      ran = true;
    });
    if (!ran) ui::detail::fatal("a hand-over step's callback did not run");
    return kStepRan;
  }

 private:
  std::optional<ui::Entity<Editor>> strong_editor() const {
    if (const auto* held = std::get_if<ui::Entity<Editor>>(&editor_)) return *held;
    auto upgraded = std::get<ui::WeakEntity<Editor>>(editor_).upgrade();
    if (!upgraded) return std::nullopt;
    return std::move(*upgraded);
  }

  StepEditor editor_;
  StepOperation operation_;
  bool taken_ = false;
};

// Updates `window` with the step; "window not found" (or "app is quitting") when it cannot,
// after the step released its payload.
inline std::expected<std::uint8_t, ui::Error> hand_over(ui::App& app, ui::WindowHandle window, HandOverStep step) {
  auto updated = app.update_window(window, [&](ui::Window& w, ui::App& a) { return step(&w, a); });
  if (!updated) (void)step(nullptr, app);
  return updated;
}

}  // namespace sound_app::editor
