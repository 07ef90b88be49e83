/*
 * Turns a builder's list of items into a popup of rows, opened by a click on a trigger or a right
 * press on content. The builder runs when the menu opens, not when it is drawn: its items, the
 * focus of that moment and the place of the press go into one keyed state, from which later frames
 * draw the menu. A click on an enabled row closes the menu, runs the item's handler, then restores
 * that focus and dispatches the item's action. A submenu is a popover that holds the same kind of
 * list.
 */
#include "ui/kit/menu.h"

#include "ui/input/dispatch.h"
#include "ui/kit/binding_text.h"
#include "ui/kit/layers.h"
#include "ui/kit/popover.h"
#include "ui/kit/scroll.h"
#include "ui/kit/theme.h"
#include "ui/text_width.h"
#include "ui/window.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace ui::kit {
namespace {

inline constexpr float kItemHeight = 24;
inline constexpr float kItemPadding = 8;  // left and right
inline constexpr float kItemGap = 6;
inline constexpr std::string_view kCheckMark = "\u2713";
inline constexpr std::string_view kSubmenuArrow = "\u203a";

// What one opening of a menu produced. The next opening replaces it whole and closing leaves it in
// place, so the open flag, not this, tells whether the menu shows.
struct BuiltMenu {
  std::vector<MenuItem> items;
  std::optional<FocusHandle> focus;  // focused when built: where actions go
  Point at;                          // context menus: where the press was, in the element
};

using MenuState = std::optional<BuiltMenu>;

// Closes the menu before anything else runs, so a handler or an action already finds it closed. An
// item may have a handler, an action, both in that order, or neither, when the click only closes
// the menu.
void choose(const MenuItem& item, const std::optional<FocusHandle>& focus, const PopoverHandle& menu,
            ViewContext& cx) {
  menu.close(cx.app());
  if (item.handler) item.handler(cx);
  if (!item.action) return;
  // The action must reach the element that had the focus when the menu was built, whatever holds
  // it now, even if the handler above has just moved it.
  if (focus) {
    cx.window().input().focused = *focus;
  } else {
    cx.window().input().focused.reset();
  }
  dispatch_action(cx.window(), cx.app(), *item.action);
}

// The list of the menu `id`. A component, so that it measures its rows in the text style of the
// panel that holds it: every row keeps its texts on one line, and the list is as wide as its
// widest row, within the window less its margin, where a label too long ends with "…".
struct MenuList {
  std::vector<MenuItem> items;
  std::optional<FocusHandle> focus;
  PopoverHandle menu;
  MenuOptions options;
  ElementId id;

  AnyElement render(ViewContext& cx) const;

 private:
  // `check_width`: the slot of the check mark, which every row keeps so that labels line up.
  AnyElement row(std::size_t index, const std::optional<std::string>& shortcut, float check_width, ViewContext& cx) const;
};

AnyElement menu_list(std::vector<MenuItem> items, std::optional<FocusHandle> focus, PopoverHandle menu,
                     MenuOptions options, ElementId id) {
  return component(MenuList{std::move(items), std::move(focus), std::move(menu), options, std::move(id)});
}

// What a row shows after its label: the key binding of its action.
std::optional<std::string> shortcut_of(const MenuItem& item, App& app) {
  // Separators, submenus and items with only a handler have no binding to show.
  if (item.kind != MenuItem::Kind::Item || !item.action) return std::nullopt;
  return binding_text(app, *item.action);
}

// The width a row needs to show its texts whole.
float row_width(const MenuItem& item, const std::optional<std::string>& shortcut, float check_width, const TextStyle& style) {
  // Must add up the same paddings, slots and gaps that row() lays out, else the widest label is
  // cut. With a check slot of 10 and a label of 60 it is 16 + 10 + 6 + 60 = 92; a shortcut of 30
  // adds 6 + 30 and makes 128.
  float width = 2 * kItemPadding + check_width + kItemGap + text_box_width(item.label, style);
  if (shortcut) width += kItemGap + text_box_width(*shortcut, style);
  if (item.kind == MenuItem::Kind::Submenu) width += kItemGap + text_box_width(kSubmenuArrow, style);
  return width;
}

// Measures all items before it lays out a row, since every row shares the width of the widest.
AnyElement MenuList::render(ViewContext& cx) const {
  const Size window = cx.window().viewport_size();
  const TextStyle& style = cx.window().text_style();
  const float check_width = text_box_width(kCheckMark, style);
  std::vector<std::optional<std::string>> shortcuts;
  shortcuts.reserve(items.size());
  // An empty menu, or one of separators alone, keeps this width.
  float widest = options.min_width;
  for (const MenuItem& item : items) {
    // Separators push an empty entry too, so that shortcuts[i] belongs to items[i] below.
    shortcuts.push_back(shortcut_of(item, cx.app()));
    if (item.kind != MenuItem::Kind::Separator) widest = std::max(widest, row_width(item, shortcuts.back(), check_width, style));
  }
  // The window's limit wins over the minimum width: in a window 200 px wide the list gets 200 - 64
  // = 136 px, though min_width is 160. The inner max keeps the size at 0 in a window smaller than
  // the margin.
  Div list = vertical_scroll(part_id(id, "items"), cx)
                 .w(std::min(widest, std::max(0.0f, window.width - kMenuWindowMargin)))
                 .max_h(std::max(0.0f, window.height - kMenuWindowMargin));
  for (std::size_t i = 0; i < items.size(); ++i) list = std::move(list).child(row(i, shortcuts[i], check_width, cx));
  return std::move(list).into_any_element();
}

AnyElement MenuList::row(std::size_t index, const std::optional<std::string>& shortcut, float check_width,
                         ViewContext& cx) const {
  App& app = cx.app();
  const MenuItem& item = items[index];
  // The index counts all items, separators included: an item, a separator and an item are named
  // item 0, separator 1 and item 2.
  const ElementId row_id = part_id(id, ElementId(item.kind == MenuItem::Kind::Separator ? "separator" : "item",
                                                 static_cast<std::int64_t>(index)));
  if (item.kind == MenuItem::Kind::Separator) {
    // Like the rows, the line must not shrink: a list at its maximum height would squeeze its
    // children instead of scrolling them.
    return div().id(row_id).h(1).my(4).flex_shrink_0().bg(theme_color(app, ThemeColor::Border)).into_any_element();
  }
  // Only the label gives way when the row is too narrow. Its min_w(0) lets it become narrower than
  // its text, so the shortcut and the arrow stay whole.
  Div row = div()
                .id(row_id)
                .h(kItemHeight)
                .px(kItemPadding)
                .flex_row()
                .items_center()
                .gap(kItemGap)
                .flex_shrink_0()
                .whitespace_nowrap()
                .text_color(theme_color(app, item.disabled ? ThemeColor::MutedForeground : ThemeColor::Foreground))
                .child(div().w(check_width).flex_shrink_0().child(item.checked ? kCheckMark : ""))
                .child(div().id(part_id(row_id, "label")).flex_1().min_w(0).overflow_hidden().text_ellipsis().child(item.label));
  if (shortcut) {
    row = std::move(row).child(div()
                                   .id(part_id(row_id, "shortcut"))
                                   .flex_shrink_0()
                                   .text_color(theme_color(app, ThemeColor::MutedForeground))
                                   .child(*shortcut));
  }
  if (item.kind == MenuItem::Kind::Submenu) {
    const ElementId submenu_id = part_id(id, ElementId("submenu", static_cast<std::int64_t>(index)));
    // The submenu's own handle is ignored: its list gets the outer menu's handle and focus, so a
    // choice in it closes the whole menu and its action goes to the same element. Its items were
    // built with the outer menu, so no toggle callback is needed.
    return popover(
               submenu_id, std::move(row).child(div().flex_shrink_0().child(kSubmenuArrow)).into_any_element(),
               [submenu = item.submenu, focus = focus, menu = menu, options = options, submenu_id](const PopoverHandle&, ViewContext&) {
                 return menu_list(submenu, focus, menu, options, submenu_id);
               },
               cx, nullptr,
               // A submenu opens beside its row, not over the menu that holds it.
               [](Div panel, ViewContext&) { return std::move(panel).top(0).left(relative(1)).mt(0).ml(4); })
        .into_any_element();
  }
  // A disabled item gets no click handler, so a click on it neither runs anything nor closes the
  // menu.
  if (!item.disabled) {
    // The click comes after this render has returned, so the listener holds its own copies.
    row = std::move(row).cursor(CursorStyle::PointingHand).on_click([item, focus = focus, menu = menu](const ClickEvent&, EventContext& c) {
      choose(item, focus, menu, c);
    });
  }
  return std::move(row).into_any_element();
}

// Empty until the menu is first built.
Entity<MenuState> menu_state(const ElementId& id, ViewContext& cx) {
  return cx.use_keyed_state<MenuState>(part_id(id, "menu"), [] { return MenuState{}; });
}

// The builder runs before the state's update, not inside it, and the focus is read after the
// builder has run. An empty builder gives a menu without items.
void build_menu(const Entity<MenuState>& state, const MenuBuilder& build, Point at, ViewContext& cx) {
  BuiltMenu built{build ? build(cx) : std::vector<MenuItem>{}, cx.window().input().focused, at};
  state.update(cx.app(), [&](MenuState& s, Context<MenuState>& entity) {
    s = std::move(built);
    entity.notify();
  });
}

}  // namespace

// Keeps a clone, which copies of the item share, so the caller's action may be a temporary.
MenuItem MenuItem::with_action(std::string label, const Action& action) {
  MenuItem item;
  item.label = std::move(label);
  item.action = action.boxed_clone();
  return item;
}

MenuItem MenuItem::with_handler(std::string label, std::function<void(ViewContext&)> handler) {
  MenuItem item;
  item.label = std::move(label);
  item.handler = std::move(handler);
  return item;
}

MenuItem MenuItem::separator() {
  MenuItem item;
  item.kind = Kind::Separator;
  return item;
}

// The nested items are given up front, so a submenu is built along with its parent, not when it
// opens.
MenuItem MenuItem::nested(std::string label, std::vector<MenuItem> items) {
  MenuItem item;
  item.kind = Kind::Submenu;
  item.label = std::move(label);
  item.submenu = std::move(items);
  return item;
}

Div dropdown_menu(const ElementId& id, AnyElement trigger, MenuBuilder build, ViewContext& cx,
                  MenuOptions options) {
  Entity<MenuState> state = menu_state(id, cx);
  return popover(
      id, std::move(trigger),
      [state, options, id](const PopoverHandle& handle, ViewContext& c) {
        const MenuState& built = state.read(c.app());
        // Open but never built: draws nothing rather than read an empty optional.
        if (!built) return div().into_any_element();
        return menu_list(built->items, built->focus, handle, options, id);
      },
      cx, [state, build](bool open, EventContext& c) {
        // Builds on opening only. The point stays zero, since the popover places the panel itself.
        if (open) build_menu(state, build, {}, c);
      });
}

Div context_menu(const ElementId& id, AnyElement content, MenuBuilder build, ViewContext& cx,
                 MenuOptions options) {
  App& app = cx.app();
  Entity<MenuState> state = menu_state(id, cx);
  Entity<bool> open = cx.use_flag_state(part_id(id, "open"));
  Div root = div()
                 .id(id)
                 .relative_position()
                 .on_mouse_down([state, open, build](const MouseDownEvent& event, EventContext& context) {
                   if (event.button != MouseButton::Right || !context.node()) return;
                   // Turns the window position into one inside the element: a press at (310, 220)
                   // on content that starts at (300, 200) is kept as (10, 20). The panel is a
                   // child of the same root, so these serve as its left and top.
                   const Point origin = context.node()->bounds.origin;
                   // Built before the flag is set, so that an open menu has its items.
                   build_menu(state, build, {event.position.x - origin.x, event.position.y - origin.y}, context);
                   open.update(context.app(), [](bool& value, Context<bool>& cx) {
                     value = true;
                     cx.notify();
                   });
                 })
                 .child(std::move(content));
  const MenuState& built = state.read(app);
  if (!open.read(app) || !built) return root;
  const PopoverHandle handle(open);
  const ElementId panel_id = part_id(id, "panel");
  Div panel = keep_in_window(popover_panel(panel_id, cx)
                                 .left(built->at.x)
                                 .top(built->at.y)
                                 .child(menu_list(built->items, built->focus, handle, options, id)));
  // Only the panel counts as the menu's own, so a press on the content around it closes the menu.
  // This has to precede the move of the panel into the root.
  register_open_popover(cx.window(), handle, {&panel.input()});
  return std::move(root).child(std::move(panel));
}

}  // namespace ui::kit
