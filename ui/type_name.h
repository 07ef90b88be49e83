#pragma once

// The qualified name of a type as the compiler spells it ("ui::FocusHandle"), for messages.

#include <cstddef>
#include <string_view>

namespace ui_type_name_detail {

// Outside namespace ui: GCC spells the types of the function's own namespace without it.
template <typename T>
constexpr std::string_view spelled() {
  std::string_view p = __PRETTY_FUNCTION__;
  const std::size_t start = p.find("T = ") + 4;
  const std::size_t end = p.find_first_of(";]", start);
  return p.substr(start, end - start);
}

}  // namespace ui_type_name_detail

namespace ui {

template <typename T>
constexpr std::string_view type_name() {
  return ui_type_name_detail::spelled<T>();
}

// A process-wide key per type, for maps of values by type.
template <typename T>
const void* type_key() {
  static const char key = 0;
  return &key;
}

}  // namespace ui
