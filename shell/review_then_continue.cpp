/*
 * Puts a continuation behind the current editor's review of its unsaved tabs.
 */
#include "shell/review_then_continue.h"

#include <optional>
#include <utility>

#include "shell/current_editor.h"

namespace shell {

using sound_app::editor::Editor;
using sound_app::editor::EditorContext;

void review_then_continue(ui::App& app, std::function<void(ui::App&)> next) {
  const std::optional<ui::Entity<Editor>> editor = current_editor(app);
  if (!editor) return next(app);
  editor->update(app, [&](Editor& e, EditorContext& cx) {
    e.review_unsaved_tabs({}, [next = std::move(next)](Editor&, EditorContext& done) mutable {
      // Deferred so that `next` starts after the editor's update has ended, not nested inside it.
      done.app().defer(std::move(next));
    }, cx);
  });
}

}  // namespace shell
