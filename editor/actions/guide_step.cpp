// A guide's hint over the document its sample opened: the card of one tour step beside the
// control the guide points at.

#include <utility>
#include <vector>

#include "editor/editor.h"
#include "widgets/components/tour/tour.h"

namespace sound_app::editor {

void Editor::show_guide_step(GuideHint hint, EditorContext& cx) {
  // The anchor may lie in a side panel.
  show_panels = true;
  if (hint.prepare) hint.prepare(*this, cx);
  cx.notify();
  ui::Window* shown_in = cx.app().find_window(window.id);
  if (!shown_in || !tour || !hint.texts) return;
  auto [title, body] = hint.texts();
  std::vector<ui::components::tour::TourStep> steps{{std::move(hint.anchor), std::move(title), std::move(body)}};
  tour.update(cx.app(), [&](ui::components::tour::Tour& card, ui::Context<ui::components::tour::Tour>& card_cx) {
    card.start(std::move(steps), *shown_in, card_cx);
  });
}

}  // namespace sound_app::editor
