#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

#include "base/json/error.h"

namespace base::json {

// A pointer into the text that also records how far the parser has read, so that
// errors found in nlohmann's callbacks (which get no position) can name one.
class TrackedCursor {
 public:
  using iterator_category = std::input_iterator_tag;
  using value_type = char;
  using difference_type = std::ptrdiff_t;
  using pointer = const char*;
  using reference = const char&;

  TrackedCursor(const char* at, const char** read_up_to) : at_(at), read_up_to_(read_up_to) {}

  reference operator*() const { return *at_; }
  TrackedCursor& operator++() {
    *read_up_to_ = ++at_;
    return *this;
  }
  TrackedCursor operator++(int) {
    TrackedCursor before = *this;
    ++*this;
    return before;
  }
  friend bool operator==(const TrackedCursor& a, const TrackedCursor& b) { return a.at_ == b.at_; }

 private:
  const char* at_;
  const char** read_up_to_;
};

// The error `message` at byte `offset` of `text`, with its line (from 1) and column.
Error error_at(std::string_view text, std::size_t offset, std::string message);

}  // namespace base::json
