#include "ui/menu_bar.h"

#include "ui/app.h"
#include "ui/kit/theme.h"

namespace ui {

MenuBarItem MenuBarItem::with_action(std::string title, const Action& action, bool checked) {
  return {Kind::Action, std::move(title), std::shared_ptr<const Action>(action.boxed_clone()), checked, {}};
}

MenuBarItem MenuBarItem::separator() { return {Kind::Separator, {}, nullptr, false, {}}; }

MenuBarItem MenuBarItem::services(std::string title) { return {Kind::Services, std::move(title), nullptr, false, {}}; }

MenuBarItem MenuBarItem::submenu(std::string title, std::vector<MenuBarItem> items) {
  return {Kind::Submenu, std::move(title), nullptr, false, std::move(items)};
}

namespace {

struct MenuBarWindow {
  std::optional<WindowHandle> window;
};

// Set once the platform's bar follows the kit theme.
struct MenuBarFollowsTheme {};

void follow_theme(App& app) {
  if (app.has_global<MenuBarFollowsTheme>()) return;
  app.set_global(MenuBarFollowsTheme{});
  kit::observe_theme(app, [](App& a) {
    a.platform().set_menu_colors(menu_bar_colors(a));
    return true;
  }).detach();
  app.platform().set_menu_colors(menu_bar_colors(app));
}

void show_on_platform(App& app) {
  follow_theme(app);
  Window* carrier = nullptr;
  if (app.has_global<MenuBarWindow>()) {
    if (const auto& named = app.global<MenuBarWindow>().window) carrier = app.find_window(named->id);
  }
  app.platform().set_menus(app, app_menus(app), carrier);
}

}  // namespace

void set_app_menus(App& app, std::vector<MenuBarMenu> menus) {
  app.set_global(AppMenus{std::move(menus)});
  show_on_platform(app);
}

void set_menu_bar_window(App& app, std::optional<WindowHandle> window) {
  app.set_global(MenuBarWindow{window});
  show_on_platform(app);
}

const std::vector<MenuBarMenu>& app_menus(App& app) {
  static const std::vector<MenuBarMenu> kNone;
  return app.has_global<AppMenus>() ? app.global<AppMenus>().menus : kNone;
}

MenuBarColors menu_bar_colors(App& app) {
  using kit::ThemeColor;
  const kit::Theme& theme = kit::active_theme(app);
  return {.bar = theme.color(ThemeColor::TitleBarBackground),
          .text = theme.color(ThemeColor::Foreground),
          .menu = theme.color(ThemeColor::PopoverBackground),
          .highlight = theme.color(ThemeColor::PrimaryBackground),
          .highlighted_text = theme.color(ThemeColor::PrimaryForeground)};
}

}  // namespace ui
