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

void choose(const MenuItem& item, const std::optional<FocusHandle>& focus, const PopoverHandle& menu, Window& window,
            App& app) {
  menu.close(app);
  if (item.handler) item.handler(window, app);
  if (!item.action) return;
  if (focus) {
    window.input().focused = *focus;
  } else {
    window.input().focused.reset();
  }
  dispatch_action(window, app, *item.action);
}

// The list of a menu whose id is `id`.
AnyElement menu_list(const std::vector<MenuItem>& items, const std::optional<FocusHandle>& focus,
                     const PopoverHandle& menu, const MenuOptions& options, const ElementId& id, Window& window, App& app);

AnyElement menu_row(const MenuItem& item, const ElementId& menu_id, int index, const std::optional<FocusHandle>& focus,
                    const PopoverHandle& menu, const MenuOptions& options, Window& window, App& app) {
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
               [item, focus, menu, options, submenu_id](const PopoverHandle&, Window& w, App& a) {
                 return menu_list(item.submenu, focus, menu, options, submenu_id, w, a);
               },
               window, app)
        .into_any_element();
  }
  if (!item.disabled) {
    row = std::move(row).cursor(CursorStyle::PointingHand).on_click([item, focus, menu](const ClickEvent&, EventContext& c) {
      choose(item, focus, menu, c.window(), c.app());
    });
  }
  return std::move(row).into_any_element();
}

AnyElement menu_list(const std::vector<MenuItem>& items, const std::optional<FocusHandle>& focus,
                     const PopoverHandle& menu, const MenuOptions& options, const ElementId& id, Window& window, App& app) {
  Div list = vertical_scroll(part_id(id, "items"), window, app)
                 .min_w(options.min_width)
                 .max_h(std::max(0.0f, window.viewport_size().height - kMenuWindowMargin));
  for (std::size_t i = 0; i < items.size(); ++i) {
    list = std::move(list).child(menu_row(items[i], id, static_cast<int>(i), focus, menu, options, window, app));
  }
  return std::move(list).into_any_element();
}

Entity<MenuState> menu_state(const ElementId& id, Window& window) {
  return window.use_keyed_state<MenuState>(part_id(id, "menu"), [] { return MenuState{}; });
}

void build_menu(const Entity<MenuState>& state, const MenuBuilder& build, Point at, Window& window, App& app) {
  BuiltMenu built{build ? build(window, app) : std::vector<MenuItem>{}, window.input().focused, at};
  state.update(app, [&](MenuState& s, Context<MenuState>& cx) {
    s = std::move(built);
    cx.notify();
  });
}

}  // namespace

MenuItem MenuItem::with_action(std::string label, const Action& action) {
  MenuItem item;
  item.label = std::move(label);
  item.action = action.boxed_clone();
  return item;
}

MenuItem MenuItem::with_handler(std::string label, std::function<void(Window&, App&)> handler) {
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

Div dropdown_menu(const ElementId& id, AnyElement trigger, MenuBuilder build, Window& window, App& app,
                  MenuOptions options) {
  Entity<MenuState> state = menu_state(id, window);
  return popover(
      id, std::move(trigger),
      [state, options, id](const PopoverHandle& handle, Window& w, App& a) {
        const MenuState& built = state.read(a);
        if (!built) return div().into_any_element();
        return menu_list(built->items, built->focus, handle, options, id, w, a);
      },
      window, app, [state, build](bool open, Window& w, App& a) {
        if (open) build_menu(state, build, {}, w, a);
      });
}

Div context_menu(const ElementId& id, AnyElement content, MenuBuilder build, Window& window, App& app,
                 MenuOptions options) {
  Entity<MenuState> state = menu_state(id, window);
  Entity<bool> open = use_flag_state(part_id(id, "open"), window, app);
  Div root = div()
                 .id(id)
                 .relative_position()
                 .on_mouse_down([state, open, build](const MouseDownEvent& event, EventContext& context) {
                   if (event.button != MouseButton::Right || !context.node()) return;
                   const Point origin = context.node()->bounds.origin;
                   build_menu(state, build, {event.position.x - origin.x, event.position.y - origin.y}, context.window(),
                              context.app());
                   open.update(context.app(), [](bool& value, Context<bool>& cx) {
                     value = true;
                     cx.notify();
                   });
                 })
                 .child(std::move(content));
  const MenuState& built = state.read(app);
  if (!open.read(app) || !built) return root;
  const PopoverHandle handle(open);
  Div panel = popover_panel(part_id(id, "panel"), app)
                  .left(built->at.x)
                  .top(built->at.y)
                  .child(menu_list(built->items, built->focus, handle, options, id, window, app));
  register_open_popover(window, handle, {&panel.input()});
  return std::move(root).child(std::move(panel));
}

}  // namespace ui::kit
