/*
 * Cuts a byte field at its first NUL, decodes the bytes before it and trims white space in one
 * pass over the decoded characters.
 */
#include "dsp/analysis/fixed_field_text.h"

#include <algorithm>
#include <string_view>

#include "base/utf8_chars.h"
#include "base/utf8_lossy.h"

namespace sound_app::dsp {

std::string text_from_fixed_field(std::span<const std::uint8_t> field) {
  // A field filled to its full width has no NUL; find then gives end() and every byte is text.
  const auto nul = std::find(field.begin(), field.end(), std::uint8_t{0});
  const std::string text = base::utf8_lossy(
      std::string_view(reinterpret_cast<const char*>(field.data()),
                       static_cast<std::size_t>(nul - field.begin())));
  const std::string_view view = text;

  // From the first character that is not white space to the end of the last.
  std::size_t first = view.size();
  // Blank text leaves last at 0, so first < last fails below and the result is empty.
  std::size_t last = 0;
  base::for_each_char(view, [&](char32_t c, std::string_view bytes) {
    if (!base::is_white_space(c)) {
      const auto at = static_cast<std::size_t>(bytes.data() - view.data());
      first = std::min(first, at);
      last = at + bytes.size();
    }
    return true;
  });
  return first < last ? std::string(view.substr(first, last - first)) : std::string();
}

}  // namespace sound_app::dsp
