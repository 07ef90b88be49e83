#pragma once

#include <cstddef>
#include <expected>
#include <new>
#include <stdexcept>
#include <string_view>
#include <type_traits>
#include <vector>

namespace base {

// What a reader of outside data answers when the memory its input asks for
// cannot be had.
inline constexpr std::string_view kDoesNotFitInMemory = "does not fit in memory";

// Reserves room for `count` elements; false when the memory cannot be had.
template <class T>
[[nodiscard]] bool try_reserve(std::vector<T>& vector, std::size_t count) noexcept {
  if (count > vector.max_size()) {
    return false;
  }
  try {
    vector.reserve(count);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Runs `read`, which returns a std::expected; an allocation that fails inside
// it (or a vector asked to outgrow what it can hold) gives `out_of_memory()`
// as its error instead of an exception, and everything `read` built is gone.
template <class Read, class OutOfMemory>
[[nodiscard]] std::invoke_result_t<Read&> unless_out_of_memory(Read&& read, OutOfMemory&& out_of_memory) {
  try {
    return read();
  } catch (const std::bad_alloc&) {
  } catch (const std::length_error&) {
  }
  return std::unexpected(out_of_memory());
}

}  // namespace base
