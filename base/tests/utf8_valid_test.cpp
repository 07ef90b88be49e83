#include "base/utf8_lossy.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace base {
namespace {

TEST(Utf8, ValidUtf8) {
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

// Long ASCII runs are looked at a word at a time: a sequence found at any place in or across
// such a word, with ASCII before and after it, gives the same verdict as alone.
TEST(Utf8, ValidUtf8AtEveryPlaceInAsciiRuns) {
  const std::pair<std::string, bool> sequences[] = {
      {"\xC3\xA9", true}, {"\xF0\x9F\x8E\xB5", true}, {"\xE9", false},
      {"\xED\xA0\x80", false}, {"\xE2\x82", false}, {"\x80", false},
  };
  for (const auto& [sequence, valid] : sequences) {
    for (std::size_t before = 0; before <= 17; ++before) {
      for (const std::size_t after : {0, 1, 7, 8, 9}) {
        const std::string text = std::string(before, 'a') + sequence + std::string(after, 'z');
        EXPECT_EQ(is_valid_utf8(text), valid) << before << " before, " << after << " after";
      }
    }
  }
}

}  // namespace
}  // namespace base
