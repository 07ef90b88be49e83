#pragma once

// The pieces the learn panel's list and reader share: the colours, the card shadows, the picture
// box, the meta row, the guide cards and tiles, and the link that makes an element open a guide.

#include <optional>
#include <vector>

#include "shell/learn/guides.h"
#include "shell/learn/learn_panel.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/image.h"
#include "ui/style.h"
#include "ui/view_context.h"
#include "widgets/text_role.h"

namespace shell::learn {

struct LearnColors {
  ui::Hsla text;
  ui::Hsla muted;
  ui::Hsla faint;
  ui::Hsla card;
  ui::Hsla picture_well;
  ui::Hsla subtle_fill;
  ui::Hsla success;
  ui::Hsla border;
  ui::Hsla focus_ring;
  ui::Hsla focus_halo;
  ui::Hsla hover_fill;
  ui::Hsla note_fill;
  ui::Hsla accent;
  bool dark = false;
};

LearnColors learn_colors(ui::ViewContext& cx);

std::vector<ui::BoxShadow> card_shadows(bool dark);
std::vector<ui::BoxShadow> hovered_card_shadows(bool dark);

template <typename E>
E styled(E element, const ui::TextRole& role, ui::Hsla color) {
  return ui::apply_text_role(std::move(element), role).text_color(color);
}

// A box of the given size (none: the full width at 16:10) holding the picture, or the book icon
// when there is none.
ui::Div picture_box(const ui::ElementId& id, const std::optional<ui::Image>& picture, std::optional<ui::Size> size,
                    float radius, const LearnColors& colors);

// Reading time, steps and, with `read_mark`, "Read" for a read guide.
ui::Div meta_row(const Guide& guide, bool read_mark, const LearnColors& colors);

// The element opens `guide` on a click or on Enter or Space without modifiers while focused; it
// takes the focus handle kept under `focus_key` ("learn-{id}" when none) and its ring.
ui::Div guide_link(ui::Div element, const Guide& guide, ui::Context<LearnPanel>& panel, ui::ViewContext& cx,
                   std::optional<std::string> focus_key = std::nullopt);

ui::Div guide_card(const Guide& guide, bool compact, LearnPanel& panel, ui::Context<LearnPanel>& self,
                   ui::ViewContext& cx);
ui::Div numbered_tile(const Guide& guide, std::size_t number, LearnPanel& panel, ui::Context<LearnPanel>& self,
                      ui::ViewContext& cx);

// Cells in rows of `columns`, each cell an equal share of the width less the gaps; a short last
// row keeps the cells' width.
ui::Div card_grid(std::vector<ui::AnyElement> cells, int columns, float gap);

}  // namespace shell::learn
