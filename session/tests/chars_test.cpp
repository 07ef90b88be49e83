#include "session/chars.h"

#include <gtest/gtest.h>

namespace sound_app::session {
namespace {

TEST(Chars, CountsByCharacters) {
  const std::string euro = "\xE2\x82\xAC";
  EXPECT_FALSE(has_more_chars_than(euro + euro, 2));
  EXPECT_TRUE(has_more_chars_than(euro + euro + "a", 2));
  EXPECT_FALSE(has_more_chars_than("", 0));
  EXPECT_TRUE(has_more_chars_than("a", 0));
  EXPECT_FALSE(has_more_chars_than("a\x80\x80", 1));  // a stray continuation byte adds none
  EXPECT_TRUE(has_more_chars_than("\xFF\xFE", 1));     // each invalid byte counts
}

TEST(Chars, ValidUtf8) {
  const std::pair<std::string, bool> cases[] = {
      {"", true},
      {"plain", true},
      {"caf\xC3\xA9", true},
      {"\xF0\x9F\x8E\xB5", true},           // U+1F3B5
      {"\xF4\x8F\xBF\xBF", true},           // U+10FFFF
      {"caf\xE9", false},                   // Latin-1
      {"\xC0\xAF", false},                  // overlong
      {"\xE0\x80\xAF", false},              // overlong
      {"\xED\xA0\x80", false},              // a surrogate
      {"\xF4\x90\x80\x80", false},          // above U+10FFFF
      {"\xE2\x82", false},                  // cut short
      {"\x80", false},                      // a lone continuation byte
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(is_valid_utf8(bytes), valid) << bytes;
}

}  // namespace
}  // namespace sound_app::session
