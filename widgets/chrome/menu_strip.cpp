/*
 * Turns the app's menu list into dropdown buttons, either one per menu or a single one that nests
 * them all. Both forms share the same button base and pass their items through `popup_items`,
 * which converts the menu bar's entries into popup entries. The result is handed over as a builder
 * that the popup can call for its content. Nothing is kept between renders, so a changed menu list
 * shows at the next one.
 */
#include "widgets/chrome/menu_strip.h"

#include <string>

#include "texts/lookup.h"
#include "ui/kit/theme.h"
#include "ui/kit/tooltip.h"
#include "widgets/text_role.h"

namespace ui::chrome {
namespace {

Div menu_button(const ElementId& id, ViewContext& cx) {
  const Hsla foreground = kit::theme_color(cx.app(), kit::ThemeColor::Foreground);
  return div()
      .id(part_id(id, "button"))
      .h(kMenuButtonHeight)
      .flex_shrink_0()
      .flex_row()
      .items_center()
      .rounded(6)
      .cursor(CursorStyle::PointingHand)
      .role(AccessibleRole::Button)
      .hover([c = foreground.opacity(0.07f)](StyleRefinement s) { return std::move(s).bg(c); });
}

// The builder owns the entries and returns a copy at each call, so it outlives the strip's render
// and can be called repeatedly.
kit::MenuBuilder builder_of(std::vector<kit::MenuItem> items) {
  return [items = std::move(items)](ViewContext&) { return items; };
}

Div full_strip(const std::vector<MenuBarMenu>& menus, ViewContext& cx) {
  Div row = div().flex_row().items_center().gap(2);
  // Ids come from the menu's position, so menus with equal titles keep separate popups.
  for (std::size_t i = 0; i < menus.size(); ++i) {
    const ElementId id("app-menu", static_cast<std::int64_t>(i));
    Div button = apply_text_role(menu_button(id, cx), TextRole::BODY)
                     .px(8)
                     .text_color(kit::theme_color(cx.app(), kit::ThemeColor::Foreground))
                     .accessible_name(menus[i].title)
                     .child(menus[i].title);
    row = std::move(row).child(kit::dropdown_menu(id, std::move(button).into_any_element(), builder_of(popup_items(menus[i].items)), cx,
                                                  {.min_width = kMenuPopupMinWidth}));
  }
  return row;
}

Div compact_strip(const std::vector<MenuBarMenu>& menus, ViewContext& cx) {
  const ElementId id("app-menu");
  const std::string label(l10n::texts<l10n::UiTexts>().menu);
  Div button = menu_button(id, cx)
                   .w(kMenuButtonHeight)
                   .justify_center()
                   .accessible_name(label)
                   .text_color(kit::theme_color(cx.app(), kit::ThemeColor::MutedForeground))
                   .child(svg("icons/menu.svg").size(16));
  button = kit::with_tooltip(part_id(id, "button"), std::move(button),
                             [label](const ElementId& owner, ViewContext& c) { return kit::plain_tooltip(owner, label, nullptr, c); }, cx);
  // Each menu becomes one nested entry, in the order of the list, even if its popup has no
  // entries.
  std::vector<kit::MenuItem> submenus;
  for (const MenuBarMenu& menu : menus) submenus.push_back(kit::MenuItem::nested(menu.title, popup_items(menu.items)));
  return div().flex_row().items_center().child(
      kit::dropdown_menu(id, std::move(button).into_any_element(), builder_of(std::move(submenus)), cx, {.min_width = kCompactPopupMinWidth}));
}

}  // namespace

std::vector<kit::MenuItem> popup_items(const std::vector<MenuBarItem>& items) {
  std::vector<kit::MenuItem> entries;
  for (const MenuBarItem& item : items) {
    switch (item.kind) {
      case MenuBarItem::Kind::Separator:
        // Checking the last entry kept, not the last item read, also joins separators around
        // left-out items: separator, Copy, separator, services, separator, Paste gives Copy,
        // separator, Paste.
        if (!entries.empty() && entries.back().kind != kit::MenuItem::Kind::Separator) entries.push_back(kit::MenuItem::separator());
        break;
      case MenuBarItem::Kind::Submenu:
        // Submenus go through the same conversion, so the separator rule starts afresh at each
        // level.
        entries.push_back(kit::MenuItem::nested(item.title, popup_items(item.items)));
        break;
      case MenuBarItem::Kind::Services:
        break;
      case MenuBarItem::Kind::Action:
        // An item without an action is left out, since choosing it could raise nothing.
        if (item.action) entries.push_back(kit::MenuItem::with_action(item.title, *item.action).check(item.checked));
        break;
    }
  }
  return entries;
}

Div MenuStrip::render(ViewContext& cx) const {
  const std::vector<MenuBarMenu>& menus = app_menus(cx.app());
  return compact ? compact_strip(menus, cx) : full_strip(menus, cx);
}

}  // namespace ui::chrome
