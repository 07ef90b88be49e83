#pragma once

// The written names of the session model's enumerations, in value order. Reading
// and writing a name goes through these tables only.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace sound_app::session {

template <class E>
struct EnumNames;  // specialised next to each enumeration: static constexpr std::array names

template <class E>
constexpr std::string_view enum_name(E value) {
  return EnumNames<E>::names[static_cast<std::size_t>(value)];
}

template <class E>
constexpr std::optional<E> enum_from_name(std::string_view name) {
  const auto& names = EnumNames<E>::names;
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == name) return static_cast<E>(i);
  }
  return std::nullopt;
}

template <class E>
constexpr std::size_t enum_count() {
  return EnumNames<E>::names.size();
}

}  // namespace sound_app::session
