#pragma once

// The repeated pieces of the start screen: the pattern every card, row and navigation item
// shares (a focus kept under its id text, a click and the activation key running one action, a
// press that leaves the focus where it was, a ring only when reached from the keyboard), the
// navigation items, icon tiles, headers, the new-document, task and tool cards, grids, and the
// root's highlight while files are dragged over it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "shell/home/start_layout.h"
#include "ui/element.h"
#include "ui/image.h"
#include "ui/view_context.h"
#include "widgets/key_activation.h"
#include "widgets/palette.h"
#include "widgets/text_role.h"

namespace shell::home::view {

enum class StartPage : std::uint8_t { Home = 0, Templates = 1, Samples = 2, Learn = 3 };

// `element` (which carries its id) made reachable with Tab through the focus kept under
// `focus_key`, run by a click or the activation key, with the pointing hand and the ring.
ui::Div clickable(ui::Div element, const std::string& focus_key, ui::ActivateFn activate, ui::ViewContext& cx);

// A row with the button role named `label`, `height` high, 8 px padding at the sides, items
// centred 10 px apart, radius 6.
ui::Div button_row(ui::ElementId id, std::string label, float height);

// A box in `role` and `color` whose text stays on one line, cut with "…".
ui::Div one_line(const ui::TextRole& role, ui::Hsla color);

// A square of `size` in `color`, radius 12 from size 40 on and 8 below, holding the icon.
ui::AnyElement icon_tile(ui::Hsla color, std::string icon, const ui::UiPalette& palette, float size, float icon_size);

ui::AnyElement page_header(const ui::UiPalette& palette, std::string title, std::string subtitle,
                           std::vector<ui::AnyElement> trailing);
ui::AnyElement section_header(const ui::UiPalette& palette, std::string title, std::vector<ui::AnyElement> trailing);

// What a card shows and runs.
struct CardRecord {
  std::string id;
  std::string title;
  std::string subtitle;
  std::string icon;
  ui::ActivateFn action;
};
// "preset-{id}": a bordered row with a tile and wrapping texts; hover and pressed backgrounds.
ui::AnyElement preset_card(const CardRecord& card, ui::ViewContext& cx);
// "task-{id}": a raised card with the icon on `accent` and a tooltip; no pressed style.
ui::AnyElement task_card(const CardRecord& card, ui::Hsla accent, ui::ViewContext& cx);
// "tool-{id}": as a preset card, its texts on one line each.
ui::AnyElement tool_card(const CardRecord& card, ui::ViewContext& cx);

struct NavItem {
  StartPage page = StartPage::Home;
  std::string icon;
  std::string label;
  std::optional<std::uint64_t> count;
};
// "nav-{label}"; drawn selected only when `selected`.
ui::AnyElement nav_item(const NavItem& item, bool selected, ui::ActivateFn choose, ui::ViewContext& cx);

// The cells in rows of the grid's column count at column width `column`.
ui::Div grid(Grid kind, float column, std::vector<ui::AnyElement> cells);

// The raised cards' shadows at rest and under the pointer.
std::vector<ui::BoxShadow> resting_card_shadows(bool dark);
std::vector<ui::BoxShadow> hover_card_shadows(bool dark);

// The 2 px border of an element that files dragged from the system hover.
ui::Div drop_highlight_style(ui::Div element, ui::Hsla color);

// `child` with a canvas over it that records its bounds for a tour step under `anchor`.
ui::AnyElement tour_target(std::string anchor, ui::AnyElement child);

// The picture scaled to cover a box of `width` × `height`, centred by the box.
ui::AnyElement covering_picture(const ui::Image& image, float width, float height);
// The picture at `scale` times its size.
ui::AnyElement scaled_picture(const ui::Image& image, float scale);

}  // namespace shell::home::view
