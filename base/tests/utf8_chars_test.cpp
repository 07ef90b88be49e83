#include "base/utf8_chars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace base {
namespace {

TEST(FirstChars, CutsByCharactersNeverInsideOne) {
  struct Case {
    std::string text;
    std::size_t count;
    std::string expected;
  };
  const std::string euro = "\xE2\x82\xAC";
  const std::vector<Case> cases = {
      {"abc", 2, "ab"},
      {"aé", 2, "aé"},
      {"aéz", 2, "aé"},
      {"日本語", 1, "日"},
      {"a😀b", 2, "a😀"},
      {"a" + euro + "b", 2, "a" + euro},
      {"a" + euro + "b", 1, "a"},
      {"short", 100, "short"},
      {"ab", 2, "ab"},
      {"", 3, ""},
      {"abc", 0, ""},
      // Damaged text: a stray continuation byte stays with the character before
      // it, one at the start belongs to none, a lone lead or invalid byte counts
      // as a character, and a sequence cut short ends where the next one starts.
      {"a\x80\x80z", 1, "a\x80\x80"},
      {"\x80\x80z", 0, "\x80\x80"},
      {"\x80z", 1, "\x80z"},
      {"\xFF\xFEz", 2, "\xFF\xFE"},
      {"\xE2\x82z", 1, "\xE2\x82"},
      {"caf\xE9!", 4, "caf\xE9"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(first_chars(c.text, c.count), c.expected) << c.text << " " << c.count;
  }
}

}  // namespace
}  // namespace base
