#include "dsp/analysis/fixed_field_text.h"

#include <algorithm>
#include <vector>

namespace sound_app::dsp {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// The code point at `bytes[at]` and the number of bytes it takes. An invalid sequence gives
// U+FFFD for its longest prefix that could still have begun a valid one (at least one
// byte): one replacement per "maximal subpart", as Unicode recommends.
struct Decoded {
  char32_t code_point;
  std::size_t length;
};

Decoded decode_one(std::span<const std::uint8_t> bytes, std::size_t at) {
  const std::uint8_t lead = bytes[at];
  if (lead < 0x80) return {lead, 1};
  std::size_t needed = 0;
  char32_t value = 0;
  std::uint8_t second_low = 0x80;
  std::uint8_t second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    needed = 1;
    value = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    needed = 2;
    value = lead & 0x0F;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    needed = 3;
    value = lead & 0x07;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return {kReplacement, 1};
  }
  std::size_t taken = 1;
  for (std::size_t i = 0; i < needed; ++i) {
    const std::size_t index = at + 1 + i;
    if (index >= bytes.size()) return {kReplacement, taken};
    const std::uint8_t next = bytes[index];
    const std::uint8_t low = i == 0 ? second_low : 0x80;
    const std::uint8_t high = i == 0 ? second_high : 0xBF;
    if (next < low || next > high) return {kReplacement, taken};
    value = (value << 6) | (next & 0x3F);
    ++taken;
  }
  return {value, taken};
}

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else if (c < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (c >> 18)));
    out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
}

}  // namespace

std::string text_from_fixed_field(std::span<const std::uint8_t> field) {
  const auto nul = std::find(field.begin(), field.end(), std::uint8_t{0});
  const auto text = field.first(static_cast<std::size_t>(nul - field.begin()));

  std::vector<char32_t> code_points;
  code_points.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Decoded decoded = decode_one(text, at);
    code_points.push_back(decoded.code_point);
    at += decoded.length;
  }

  auto first = std::find_if_not(code_points.begin(), code_points.end(), is_white_space);
  auto last = std::find_if_not(code_points.rbegin(), std::make_reverse_iterator(first),
                               is_white_space)
                  .base();
  std::string out;
  out.reserve(text.size());
  for (auto it = first; it != last; ++it) append_utf8(out, *it);
  return out;
}

}  // namespace sound_app::dsp
