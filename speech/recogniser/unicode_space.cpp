#include "speech/recogniser/unicode_space.h"

#include <array>

namespace ml::speech {
namespace {

// The code points with Unicode's White_Space property, written as UTF-8.
constexpr std::array<std::string_view, 25> kSpaces = {
    "\t", "\n", "\v", "\f", "\r", " ",
    "\u0085", "\u00A0", "\u1680",
    "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005",
    "\u2006", "\u2007", "\u2008", "\u2009", "\u200A",
    "\u2028", "\u2029", "\u202F", "\u205F", "\u3000",
};

std::size_t leading_space(std::string_view text) {
  for (const std::string_view space : kSpaces) {
    if (text.starts_with(space)) {
      return space.size();
    }
  }
  return 0;
}

std::size_t trailing_space(std::string_view text) {
  for (const std::string_view space : kSpaces) {
    if (text.ends_with(space)) {
      return space.size();
    }
  }
  return 0;
}

}  // namespace

std::string_view trim_unicode_space(std::string_view text) {
  while (const std::size_t bytes = leading_space(text)) {
    text.remove_prefix(bytes);
  }
  while (const std::size_t bytes = trailing_space(text)) {
    text.remove_suffix(bytes);
  }
  return text;
}

}  // namespace ml::speech
