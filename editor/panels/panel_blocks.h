#pragma once

// The building blocks both side panels are made of: a clickable list row, a pill, a hint, a
// section heading with its divider, a list heading of the left panel and a card. Each returns one
// styled container in the colours of the current appearance; the caller adds ids, children and
// handlers.

#include <string>

#include "ui/color.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace sound_app::editor::panels {

// At least 32 px high, children centred across with an 8 px gap, tinted while hovered.
ui::Div panel_list_row(ui::ElementId id, ui::ViewContext& cx);
// The text column of a list row, taking the room left: the name on one line, cut with "…" when
// it does not fit. The caller adds a caption below it.
ui::Div panel_row_label(std::string name);
// 24 px high for one line, fully rounded, its label in 12 px text at weight 500.
ui::Div panel_pill(std::string label, ui::Hsla text, ui::Hsla background);
// A caption paragraph in the muted colour.
ui::Div panel_hint(std::string text, ui::ViewContext& cx);
// A right-panel section: the heading in strong text, then what the caller adds, over a divider.
ui::Div panel_heading(std::string text, ui::ViewContext& cx);
// A list heading of the left panel: a caption at weight 600 in the muted colour.
ui::Div left_panel_heading(std::string text, ui::ViewContext& cx);
// A rounded card on the popover colour with the shadow of the appearance.
ui::Div panel_card(ui::ViewContext& cx);

}  // namespace sound_app::editor::panels
