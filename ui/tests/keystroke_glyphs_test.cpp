#include "ui/keymap/keystroke_glyphs.h"

#include "ui/text_case.h"

#include <gtest/gtest.h>

namespace kbd {
namespace {

TEST(KeystrokeGlyphs, ModifiersInTheirOrderThenTheKey) {
  struct Case {
    const char* spec;
    const char* shown;
  };
  const Case cases[] = {
      {"cmd-shift-e", "⇧⌘E"},   {"shift-cmd-e", "⇧⌘E"}, {"alt-cmd-h", "⌥⌘H"},  {"ctrl-alt-delete", "⌃⌥⌦"},
      {"secondary-s", "⌘S"},    {"fn-f2", "F2"},         {"CMD-e", "E"},        {"cmd--", "⌘-"},
      {"-", "-"},               {"cmd-,", "⌘,"},         {"cmd-", "⌘"},         {"cmd-;", "⌘;"},
      {"escape", "Esc"},        {"Escape", "ESCAPE"},    {"return", "RETURN"},  {"ß", "SS"},
      {"", ""},                 {"cmd-cmd-k", "⌘K"},     {"ctrl--x-up", "⌃↑"},  {"shift-backspace", "⇧⌫"},
      {"alt-left", "⌥←"},       {"right", "→"},          {"down", "↓"},         {"enter", "↩"},
      {"ctrl-tab", "⌃Tab"},     {"space", "Space"},      {"f5", "F5"},          {"cmd-é", "⌘É"},
  };
  for (const Case& c : cases) EXPECT_EQ(format_keystroke(c.spec), c.shown) << c.spec;
}

TEST(TextCase, UpperCasesByTheFullUnicodeRules) {
  EXPECT_EQ(ui::to_upper("straße"), "STRASSE");
  EXPECT_EQ(ui::to_upper("ÿ,1"), "Ÿ,1");
  EXPECT_EQ(ui::to_upper(""), "");
}

TEST(TextCase, LowerCasesByTheFullUnicodeRules) {
  EXPECT_EQ(ui::to_lower("İSTANBUL DB"), "i̇stanbul db");
  EXPECT_EQ(ui::to_lower("ÅÉ×X"), "åé×x");
  EXPECT_EQ(ui::to_lower(""), "");
}

}  // namespace
}  // namespace kbd
