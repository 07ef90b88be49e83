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

}  // namespace
}  // namespace sound_app::session
