#pragma once

// What a text input asks the host to show in a native text field over its content box.

#include <cstddef>
#include <string>

namespace ui {

struct NativeTextField {
  std::string text;
  std::size_t caret = 0;  // byte offset
};

}  // namespace ui
