/*
 * Checks the parser of binding text, which is strict where a key or modifier is unknown or absent.
 * A table row is compared through one string, either the sequence written back or the message of
 * the first error, so the rows also fix the order in which modifiers are written.
 */
#include "ui/keymap/keystroke.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

struct ParseCase {
  std::string_view text;
  std::string_view keystrokes_or_error;
};

class KeystrokeParse : public testing::TestWithParam<ParseCase> {};

TEST_P(KeystrokeParse, GivesTheSequenceOrTheFirstError) {
  const ParseCase& c = GetParam();
  auto parsed = parse_keystrokes(c.text);
  // Choosing the string here lets a row fail by comparison when text parses that should not, or
  // the other way round.
  const std::string got = parsed ? keystrokes_text(*parsed) : parsed.error().message;
  EXPECT_EQ(got, c.keystrokes_or_error) << c.text;
}

// "secondary" is written back as "cmd", Unicode spaces separate like plain ones, and the leftmost
// fault wins: "a hyper-b cmd-" reports hyper, not the absent key.
INSTANTIATE_TEST_SUITE_P(
    Texts, KeystrokeParse,
    testing::Values(ParseCase{"cmd--", "cmd--"}, ParseCase{"-", "-"}, ParseCase{"\\", "\\"},
                    ParseCase{"alt-cmd-h", "alt-cmd-h"}, ParseCase{"cmd-shift-z", "shift-cmd-z"},
                    ParseCase{"secondary-s", "cmd-s"}, ParseCase{"ctrl-fn-f5", "ctrl-fn-f5"},
                    ParseCase{"a\u00A0b", "a b"}, ParseCase{"  a \t\u3000\u2028 b  ", "a b"},
                    ParseCase{"cmd-k cmd-t", "cmd-k cmd-t"}, ParseCase{"cmd-", "no key in cmd-"},
                    ParseCase{"", "no key in "}, ParseCase{"hyper-a", "unknown modifier hyper in hyper-a"},
                    ParseCase{"bad-a worse-b", "unknown modifier bad in bad-a"},
                    ParseCase{"a hyper-b cmd-", "unknown modifier hyper in hyper-b"},
                    ParseCase{"cmd-return", "unknown key return in cmd-return"},
                    ParseCase{"A", "unknown key A in A"}, ParseCase{"f0", "unknown key f0 in f0"},
                    ParseCase{"f25", "unknown key f25 in f25"}, ParseCase{"--", "unknown key -- in --"}));

TEST(Keystroke, ModifiersAreFlags) {
  auto parsed = parse_keystroke("ctrl-alt-shift-cmd-fn-tab");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->modifiers, (Modifiers{.control = true, .alt = true, .shift = true, .command = true, .function = true}));
  EXPECT_EQ(parsed->key, "tab");
}

}  // namespace
}  // namespace ui
