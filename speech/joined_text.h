#pragma once

#include <string>

namespace ml {

// The texts of `items` (each read by `text_of`) with `separator` between them.
template <class Items, class TextOf>
std::string joined_text(const Items& items, TextOf text_of, char separator) {
  std::string text;
  bool first = true;
  for (const auto& item : items) {
    if (!first) {
      text += separator;
    }
    text += text_of(item);
    first = false;
  }
  return text;
}

}  // namespace ml
