// Menu strips: the full form closed and with a menu open, the compact form closed, open, and
// with a submenu open, filled with menus in the user's language.

#include <string>
#include <vector>

#include "texts/lookup.h"
#include "ui/test/input.h"
#include "widgets/chrome/menu_strip.h"
#include "widgets/chrome/title_bar.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

// Gives the sample items an action to carry. The cells only click triggers that open menus, so no
// cell runs it.
struct Nothing final : UnitAction<Nothing> {
  static constexpr std::string_view kName = "gallery::Nothing";
};

// Reads the texts of the current language on each call, so it has to run after the harness has
// switched language. The hook at the end of the file calls it again before each cell.
std::vector<MenuBarMenu> sample_menus() {
  const auto& shell = l10n::texts<l10n::ShellTexts>();
  const auto& editor = l10n::texts<l10n::EditorTexts>();
  auto item = [](std::string_view label, bool checked = false) { return MenuBarItem::with_action(std::string(label), Nothing{}, checked); };
  // The order is relied on by the triggers clicked below, which count from zero: Edit is 1 and
  // View is 2.
  return {
      {std::string(shell.menu_file), {item(editor.open_ellipsis), item(editor.save), MenuBarItem::separator(), MenuBarItem::services(std::string(shell.services))}},
      {std::string(editor.menu_edit),
       {item(editor.undo), item(editor.redo), MenuBarItem::separator(), MenuBarItem::separator(), item(editor.cut), item(editor.copy), item(editor.paste)}},
      {std::string(shell.menu_view),
       {MenuBarItem::submenu(std::string(shell.menu_appearance),
                             {item(shell.appearance_system), item(shell.appearance_light, true), item(shell.appearance_dark)})}},
      {std::string(shell.menu_window), {item(shell.minimize), item(shell.zoom)}},
      {std::string(shell.menu_help), {item(shell.settings_ellipsis)}},
  };
}

// Turning the bar into an element consumes it, so the view builds a new one on each call.
std::function<AnyElement(ViewContext&)> strip_bar(bool compact) {
  return [compact](ViewContext&) {
    chrome::TitleBar bar;
    bar.show_menu = true;
    bar.compact_menu = compact;
    return std::move(bar).into_any_element();
  };
}

void open(test::Harness& h, const char* trigger) { test::click(h, trigger); }

// Cells with an open menu are taller, 300 or 220 px against 60, because the shot covers only the
// cell's own area.
Sheet menu_strip_sheet() {
  Sheet sheet{"menu-strip", {}};
  sheet.cells.push_back(window_cell("full", {720, 60}, strip_bar(false)));
  sheet.cells.push_back(window_cell("full, Edit open", {720, 300}, strip_bar(false), [](test::Harness& h) { open(h, "app-menu-1.trigger"); }));
  sheet.cells.push_back(window_cell("compact", {360, 60}, strip_bar(true)));
  sheet.cells.push_back(window_cell("compact, open", {560, 220}, strip_bar(true), [](test::Harness& h) { open(h, "app-menu.trigger"); }));
  sheet.cells.push_back(window_cell("compact, View open", {560, 220}, strip_bar(true), [](test::Harness& h) {
    // The order matters: the first click opens the compact menu, which holds the trigger of the
    // View submenu.
    open(h, "app-menu.trigger");
    open(h, "app-menu.submenu-2.trigger");
  }));
  return sheet;
}

// The menus belong to the app and not to the view, so they are set through the hook. The variable
// exists only so that its initializer registers the group.
[[maybe_unused]] const bool registered =
    register_pages({.folder = "chrome", .rank = 30, .sheets = [] { return std::vector<Sheet>{menu_strip_sheet()}; },
                    .before_each = [](test::WidgetHarness& h) { h.app().update([](App& app) { set_app_menus(app, sample_menus()); }); }});

}  // namespace
}  // namespace ui::gallery
