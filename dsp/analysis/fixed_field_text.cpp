#include "dsp/analysis/fixed_field_text.h"

#include <algorithm>
#include <string_view>

#include "base/utf8_lossy.h"

namespace sound_app::dsp {
namespace {

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F ||
         c == 0x205F || c == 0x3000;
}

bool is_continuation(char byte) { return (static_cast<unsigned char>(byte) & 0xC0) == 0x80; }

// The code point of the valid UTF-8 sequence `bytes`.
char32_t code_point_of(std::string_view bytes) {
  const auto lead = static_cast<unsigned char>(bytes.front());
  if (bytes.size() == 1) return lead;
  char32_t value = lead & (0x7F >> bytes.size());
  for (const char byte : bytes.substr(1)) {
    value = (value << 6) | (static_cast<unsigned char>(byte) & 0x3F);
  }
  return value;
}

// Length of the sequence that starts at `text[at]` (valid UTF-8).
std::size_t sequence_length(std::string_view text, std::size_t at) {
  std::size_t length = 1;
  while (at + length < text.size() && is_continuation(text[at + length])) ++length;
  return length;
}

}  // namespace

std::string text_from_fixed_field(std::span<const std::uint8_t> field) {
  const auto nul = std::find(field.begin(), field.end(), std::uint8_t{0});
  const std::string text = base::utf8_lossy(
      std::string_view(reinterpret_cast<const char*>(field.data()),
                       static_cast<std::size_t>(nul - field.begin())));
  const std::string_view view = text;

  std::size_t first = 0;
  while (first < view.size()) {
    const std::size_t length = sequence_length(view, first);
    if (!is_white_space(code_point_of(view.substr(first, length)))) break;
    first += length;
  }
  std::size_t last = view.size();
  while (last > first) {
    std::size_t start = last - 1;
    while (start > first && is_continuation(view[start])) --start;
    if (!is_white_space(code_point_of(view.substr(start, last - start)))) break;
    last = start;
  }
  return std::string(view.substr(first, last - first));
}

}  // namespace sound_app::dsp
