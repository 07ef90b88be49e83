#include "ui/kit/menu.h"

#include "ui/input/dispatch.h"
#include "ui/kit/layers.h"
#include "ui/kit/popover.h"
#include "ui/kit/scroll.h"
#include "ui/kit/theme.h"
#include "ui/window.h"

#include <optional>

namespace ui::kit {
namespace {

inline constexpr float kItemHeight = 24;

struct BuiltMenu {
  std::vector<MenuItem> items;
  std::optional<FocusHandle> focus;  // focused when built: where actions go
  Point at;                          // context menus: where the press was, in the element
};

using MenuState = std::optional<BuiltMenu>;

void choose(const MenuItem& item, const std::optional<FocusHandle>& focus, const PopoverHandle& menu,
            ViewContext& cx) {
  menu.close(cx.app());
  if (item.handler) item.handler(cx);
  if (!item.action) return;
  if (focus) {
    cx.window().input().focused = *focus;
  } else {
    cx.window().input().focused.reset();
  }
  dispatch_action(cx.window(), cx.app(), *item.action);
}

// The list of a menu whose id is `id`.
AnyElement menu_list(const std::vector<MenuItem>& items, const std::optional<FocusHandle>& focus,
                     const PopoverHandle& menu, const MenuOptions& options, const ElementId& id, ViewContext& cx);

AnyElement menu_row(const MenuItem& item, const ElementId& menu_id, int index, const std::optional<FocusHandle>& focus,
                    const PopoverHandle& menu, const MenuOptions& options, ViewContext& cx) {
  App& app = cx.app();
  if (item.kind == MenuItem::Kind::Separator) {
    return div()
        .id(part_id(menu_id, ElementId("separator", index)))
        .h(1)
        .my(4)
        .bg(theme_color(app, ThemeColor::Border))
        .into_any_element();
  }
  Div row = div()
                .id(part_id(menu_id, ElementId("item", index)))
                .h(kItemHeight)
                .px(8)
                .flex_row()
                .items_center()
                .gap(6)
                .flex_shrink_0()
                .text_color(theme_color(app, item.disabled ? ThemeColor::MutedForeground : ThemeColor::Foreground))
                .child(div().w(12).child(item.checked ? "\u2713" : ""))
                .child(div().flex_1().child(item.label));
  if (item.kind == MenuItem::Kind::Submenu) {
    const ElementId submenu_id = part_id(menu_id, ElementId("submenu", index));
    return popover(
               submenu_id, std::move(row).child("\u203a").into_any_element(),
               [item, focus, menu, options, submenu_id](const PopoverHandle&, ViewContext& c) {
                 return menu_list(item.submenu, focus, menu, options, submenu_id, c);
               },
               cx, nullptr,
               // A submenu opens beside its row, not over the menu that holds it.
               [](Div panel, ViewContext&) { return std::move(panel).top(0).left(relative(1)).mt(0).ml(4); })
        .into_any_element();
  }
  if (!item.disabled) {
    row = std::move(row).cursor(CursorStyle::PointingHand).on_click([item, focus, menu](const ClickEvent&, EventContext& c) {
      choose(item, focus, menu, c);
    });
  }
  return std::move(row).into_any_element();
}

AnyElement menu_list(const std::vector<MenuItem>& items, const std::optional<FocusHandle>& focus,
                     const PopoverHandle& menu, const MenuOptions& options, const ElementId& id, ViewContext& cx) {
  Div list = vertical_scroll(part_id(id, "items"), cx)
                 .min_w(options.min_width)
                 .max_h(std::max(0.0f, cx.window().viewport_size().height - kMenuWindowMargin));
  for (std::size_t i = 0; i < items.size(); ++i) {
    list = std::move(list).child(menu_row(items[i], id, static_cast<int>(i), focus, menu, options, cx));
  }
  return std::move(list).into_any_element();
}

Entity<MenuState> menu_state(const ElementId& id, ViewContext& cx) {
  return cx.use_keyed_state<MenuState>(part_id(id, "menu"), [] { return MenuState{}; });
}

void build_menu(const Entity<MenuState>& state, const MenuBuilder& build, Point at, ViewContext& cx) {
  BuiltMenu built{build ? build(cx) : std::vector<MenuItem>{}, cx.window().input().focused, at};
  state.update(cx.app(), [&](MenuState& s, Context<MenuState>& entity) {
    s = std::move(built);
    entity.notify();
  });
}

}  // namespace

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
        if (!built) return div().into_any_element();
        return menu_list(built->items, built->focus, handle, options, id, c);
      },
      cx, [state, build](bool open, EventContext& c) {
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
                   const Point origin = context.node()->bounds.origin;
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
  Div panel = popover_panel(part_id(id, "panel"), cx)
                  .left(built->at.x)
                  .top(built->at.y)
                  .child(menu_list(built->items, built->focus, handle, options, id, cx));
  register_open_popover(cx.window(), handle, {&panel.input()});
  return std::move(root).child(std::move(panel));
}

}  // namespace ui::kit
