/*
 * Compares what format_keystroke makes of a binding's spec with one table of two expected
 * spellings a row, then with names from another source, then with the style the build picks. The
 * names come from state shared by the whole process, so the test that replaces them must put them
 * back. The last tests fix the case mapping on letters outside ASCII, which the table also meets
 * in "ß" and "é".
 */
#include "ui/keymap/keystroke_glyphs.h"

#include "ui/text_case.h"

#include <gtest/gtest.h>

namespace kbd {
namespace {

// Each spec as macOS writes it and as Linux and Windows write it, where the bindings' command
// key is Ctrl and their control key Meta.
TEST(KeystrokeGlyphs, ModifiersInThePlatformsOrderThenTheKey) {
  struct Case {
    const char* spec;
    const char* mac;
    const char* named;
  };
  // The formatter reports no errors. It drops parts it does not know ("CMD-e" gives "E",
  // "ctrl--x-up" gives "⌃↑"), shows a repeated modifier once, leaves a modifier alone when no key
  // follows, and upper-cases a key name it has no sign for, as in "RETURN".
  const Case cases[] = {
      {"cmd-shift-e", "⇧⌘E", "Ctrl+Shift+E"},
      {"shift-cmd-e", "⇧⌘E", "Ctrl+Shift+E"},
      {"alt-cmd-h", "⌥⌘H", "Ctrl+Alt+H"},
      {"ctrl-alt-delete", "⌃⌥⌦", "Meta+Alt+⌦"},
      {"ctrl-alt-shift-cmd-k", "⌃⌥⇧⌘K", "Meta+Ctrl+Alt+Shift+K"},
      {"secondary-s", "⌘S", "Ctrl+S"},
      {"secondary-o", "⌘O", "Ctrl+O"},
      {"fn-f2", "F2", "F2"},
      {"CMD-e", "E", "E"},
      {"cmd--", "⌘-", "Ctrl+-"},
      {"-", "-", "-"},
      {"cmd-,", "⌘,", "Ctrl+,"},
      {"cmd-", "⌘", "Ctrl"},
      {"cmd-;", "⌘;", "Ctrl+;"},
      {"escape", "Esc", "Esc"},
      {"Escape", "ESCAPE", "ESCAPE"},
      {"return", "RETURN", "RETURN"},
      {"ß", "SS", "SS"},
      {"", "", ""},
      {"cmd-cmd-k", "⌘K", "Ctrl+K"},
      {"ctrl--x-up", "⌃↑", "Meta+↑"},
      {"shift-backspace", "⇧⌫", "Shift+⌫"},
      {"alt-left", "⌥←", "Alt+←"},
      {"right", "→", "→"},
      {"down", "↓", "↓"},
      {"enter", "↩", "↩"},
      {"cmd-enter", "⌘↩", "Ctrl+↩"},
      {"ctrl-tab", "⌃Tab", "Meta+Tab"},
      {"space", "Space", "Space"},
      {"shift-space", "⇧Space", "Shift+Space"},
      {"f5", "F5", "F5"},
      {"home", "↖", "Home"},
      {"shift-end", "⇧↘", "Shift+End"},
      {"cmd-é", "⌘É", "Ctrl+É"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(format_keystroke(c.spec, KeystrokeStyle::MacGlyphs), c.mac) << c.spec;
    EXPECT_EQ(format_keystroke(c.spec, KeystrokeStyle::ModifierNames), c.named) << c.spec;
  }
}

TEST(KeystrokeGlyphs, TheNamesComeFromTheSourceTheApplicationHands) {
  set_key_names_source([] {
    return KeyNames{.ctrl = "Strg", .shift = "Umschalt", .alt = "Alt", .meta = "Meta", .space = "Leertaste",
                    .tab = "Tab", .escape = "Esc", .home = "Pos1", .end = "Ende"};
  });
  EXPECT_EQ(format_keystroke("cmd-shift-o", KeystrokeStyle::ModifierNames), "Strg+Umschalt+O");
  EXPECT_EQ(format_keystroke("shift-space", KeystrokeStyle::ModifierNames), "Umschalt+Leertaste");
  EXPECT_EQ(format_keystroke("ctrl-home", KeystrokeStyle::ModifierNames), "Meta+Pos1");
  EXPECT_EQ(format_keystroke("cmd-shift-o", KeystrokeStyle::MacGlyphs), "⇧⌘O") << "macOS draws glyphs";
  // Null brings the built-in names back; without this, tests run later in the process would read
  // the German ones.
  set_key_names_source(nullptr);
  EXPECT_EQ(format_keystroke("cmd-shift-o", KeystrokeStyle::ModifierNames), "Ctrl+Shift+O");
}

TEST(KeystrokeGlyphs, TheBuildsPlatformChoosesTheStyle) {
#ifdef __APPLE__
  EXPECT_EQ(format_keystroke("secondary-k"), "⌘K");
#else
  EXPECT_EQ(format_keystroke("secondary-k"), "Ctrl+K");
#endif
}

TEST(TextCase, UpperCasesByTheFullUnicodeRules) {
  EXPECT_EQ(ui::to_upper("straße"), "STRASSE");
  EXPECT_EQ(ui::to_upper("ÿ,1"), "Ÿ,1");
  EXPECT_EQ(ui::to_upper(""), "");
}

TEST(TextCase, LowerCasesByTheFullUnicodeRules) {
  EXPECT_EQ(ui::to_lower("İSTANBUL DB"), "i̇stanbul db");
  // × (U+00D7) lies among the Latin-1 capitals but has no case; adding 0x20 to it as to its
  // neighbours would give ÷.
  EXPECT_EQ(ui::to_lower("ÅÉ×X"), "åé×x");
  EXPECT_EQ(ui::to_lower(""), "");
}

}  // namespace
}  // namespace kbd
