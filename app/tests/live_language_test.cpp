// A language chosen in Settings applies at once: after the switch, no window of the launched
// program shows a text of the language it left.

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/tests/in_process_launch.h"
#include "base/testing/file_test_folder.h"
#include "shell/app_host.h"
#include "shell/main_window.h"
#include "shell/settings/settings_view.h"
#include "shell/settings/settings_window.h"
#include "texts/tests/flat_texts.h"
#include "ui/frame.h"
#include "ui/menu_bar.h"

namespace sound_app::app::testing {
namespace {

// The pieces of a text between its placeholders ("Step {n} of {all}" gives "Step ", " of ", "").
std::vector<std::string_view> literal_pieces(std::string_view text) {
  std::vector<std::string_view> pieces;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = text.find('{', at);
    const std::size_t close = open == std::string_view::npos ? open : text.find('}', open);
    if (close == std::string_view::npos) {
      pieces.push_back(text.substr(at));
      return pieces;
    }
    pieces.push_back(text.substr(at, open - at));
    at = close + 1;
  }
}

// Whether `shown` is `text` with its placeholders filled in.
bool filled_from(std::string_view shown, std::string_view text) {
  const std::vector<std::string_view> pieces = literal_pieces(text);
  if (pieces.size() == 1) return shown == text;
  if (!shown.starts_with(pieces.front()) || !shown.ends_with(pieces.back())) return false;
  std::size_t at = pieces.front().size();
  const std::size_t end = shown.size() - pieces.back().size();
  for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
    at = shown.find(pieces[i], at);
    if (at == std::string_view::npos || at + pieces[i].size() > end) return false;
    at += pieces[i].size();
  }
  return at <= end;
}

// The English texts that no German text reads the same as, with at least four letters outside
// their placeholders: what a German screen must not show.
std::vector<std::string_view> english_only_texts() {
  std::set<std::string_view> german;
  l10n::testing::for_each_group(l10n::Language::de, [&](std::string_view, const auto& group) {
    for (std::string_view text : l10n::testing::flat_texts(group)) german.insert(text);
  });
  std::vector<std::string_view> english;
  l10n::testing::for_each_group(l10n::Language::en, [&](std::string_view, const auto& group) {
    for (std::string_view text : l10n::testing::flat_texts(group)) {
      std::size_t letters = 0;
      for (std::string_view piece : literal_pieces(text)) letters += piece.size();
      if (letters >= 4 && !german.contains(text)) english.push_back(text);
    }
  });
  return english;
}

// Every text drawn in the window's latest frame that is one of `english`, as "path: text".
std::vector<std::string> english_left(const ui::Window& window, const std::vector<std::string_view>& english) {
  std::vector<std::string> found;
  const ui::Frame* frame = window.frame();
  if (!frame) return found;
  const std::vector<ui::FrameNode>& nodes = frame->nodes();
  for (const ui::FrameNode& node : nodes) {
    if (node.kind() != ui::ElementKind::Text || node.hidden) continue;
    const std::string shown = frame->text_content(node);
    for (std::string_view text : english) {
      if (!filled_from(shown, text)) continue;
      int holder = node.parent;
      while (holder >= 0 && nodes[holder].path.empty()) holder = nodes[holder].parent;
      found.push_back((holder >= 0 ? nodes[holder].path : std::string("(root)")) + ": " + shown);
    }
  }
  return found;
}

// The titles of the menus and their items, submenus included.
void menu_titles(const std::vector<ui::MenuBarItem>& items, std::vector<std::string>& out) {
  for (const ui::MenuBarItem& item : items) {
    if (!item.title.empty()) out.push_back(item.title);
    menu_titles(item.items, out);
  }
}

class LiveLanguage : public base::testing::FileTestFolder {};

TEST_F(LiveLanguage, GermanChosenInSettingsLeavesNoEnglishOnTheStartScreenSettingsOrMenus) {
  ui::test::Harness h;
  launch_in_process(h, path("home"));
  h.app().update([](ui::App& app) { shell::settings::open_settings_window(app); });
  h.run_until_idle();
  ASSERT_TRUE(h.app().has_global<shell::settings::SettingsWindow>());

  const std::vector<std::string_view> english = english_only_texts();
  ui::Window* main = h.app().find_window(h.app().global<shell::MainWindow>().window->id);
  ui::Window* settings = h.app().find_window(h.app().global<shell::settings::SettingsWindow>().window.id);
  ASSERT_NE(main, nullptr);
  ASSERT_NE(settings, nullptr);
  // The check sees English where it is: the start screen's search hint, the settings' pages.
  ASSERT_FALSE(english_left(*main, english).empty());
  ASSERT_FALSE(english_left(*settings, english).empty());

  h.app().update([](ui::App& app) {
    shell::settings_view::apply_shell_choice(shell::settings_view::set_language,
                                             static_cast<std::uint64_t>(l10n::Language::de), app);
  });
  h.run_until_idle();
  ASSERT_EQ(l10n::current_language(), l10n::Language::de);

  EXPECT_EQ(english_left(*main, english), std::vector<std::string>{});
  EXPECT_EQ(english_left(*settings, english), std::vector<std::string>{});
  // Every settings page, the application's own among them.
  const std::vector<shell::AppSettingsPage> app_pages = h.app().global<shell::AppHostGlobal>().host->settings_pages();
  for (const shell::settings::SettingsPage& page : shell::settings::page_list(app_pages, h.app())) {
    h.app().update([&](ui::App& app) { shell::settings::show_settings(page, app); });
    h.run_until_idle();
    EXPECT_EQ(english_left(*settings, english), std::vector<std::string>{}) << shell::settings::id_tail(page);
  }
  std::vector<std::string> menus;
  for (const ui::MenuBarMenu& menu : ui::app_menus(h.app())) {
    menus.push_back(menu.title);
    menu_titles(menu.items, menus);
  }
  ASSERT_FALSE(menus.empty());
  std::vector<std::string> english_menus;
  for (const std::string& title : menus) {
    for (std::string_view text : english) {
      if (filled_from(title, text)) english_menus.push_back(title);
    }
  }
  EXPECT_EQ(english_menus, std::vector<std::string>{});
  l10n::ui_language = 0;
}

}  // namespace
}  // namespace sound_app::app::testing
