/*
 * Checks how a fixed-size text field becomes a UTF-8 string. The field is cut at its first NUL,
 * invalid bytes are replaced by U+FFFD, and white space, Unicode spaces included, is trimmed from
 * both ends. The cases run through the byte container form, and one more test covers the pointer
 * and length form.
 */
#include "dsp/analysis/fixed_field_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sound_app::dsp {
namespace {

struct FieldCase {
  const char* name;
  std::vector<std::uint8_t> field;
  std::string expected;
};

// A literal passed here ends at its first NUL, so the cases that contain NUL bytes are written as
// byte lists.
std::vector<std::uint8_t> bytes(std::string_view text) { return {text.begin(), text.end()}; }

TEST(TextFromFixedField, CutsAtNulDecodesAndTrims) {
  const std::vector<FieldCase> cases = {
      {"letters then NUL padding", {'a', 'b', 'c', 0, 0, 0}, "abc"},
      {"spaces around, no NUL", bytes("  abc  "), "abc"},
      {"only NUL bytes", {0, 0, 0, 0}, ""},
      {"bytes after the first NUL are ignored", {'a', 0, 'b', 'c'}, "a"},
      {"empty field", {}, ""},
      {"tabs and new lines are white space", bytes("\t\r\nname\n\v\f"), "name"},
      {"inner white space stays", bytes(" a  b "), "a  b"},
      {"valid multi-byte text", bytes("caf\xC3\xA9 \xE2\x82\xAC"), "caf\xC3\xA9 \xE2\x82\xAC"},
      {"no-break space and ideographic space trimmed", bytes("\xC2\xA0x\xE3\x80\x80"), "x"},
      {"invalid byte becomes U+FFFD", {'a', 0xFF, 'b'}, "a\xEF\xBF\xBD" "b"},
      {"truncated sequence is one U+FFFD", {'a', 0xE2, 0x82}, "a\xEF\xBF\xBD"},
      {"overlong form gives one U+FFFD per byte", {0xC0, 0xAF}, "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"surrogate half is refused byte by byte",
       {0xED, 0xA0, 0x80},
       "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"four-byte character", {0xF0, 0x9F, 0x8E, 0xB5}, "\xF0\x9F\x8E\xB5"},
      {"Latin-1 text is replaced, not passed through", {'M', 0xFC, 'n'}, "M\xEF\xBF\xBDn"},
  };
  for (const FieldCase& c : cases) {
    EXPECT_EQ(text_from_fixed_field(c.field), c.expected) << c.name;
  }
}

TEST(TextFromFixedField, TakesPointerAndLength) {
  // The space is followed by a NUL, so it becomes trailing only after the cut. The x and y behind
  // the NUL must not appear, although the length covers them.
  const char field[8] = {'I', 'N', 'A', 'M', ' ', 0, 'x', 'y'};
  EXPECT_EQ(text_from_fixed_field(field, sizeof field), "INAM");
}

}  // namespace
}  // namespace sound_app::dsp
