#pragma once

// A log argument that counts how often it is formatted, to show that a record the filter drops
// formats nothing.

#include <fmt/format.h>

#include <string_view>

namespace base::testing {

struct Counted {
  int* formats;
};

}  // namespace base::testing

template <>
struct fmt::formatter<base::testing::Counted> : fmt::formatter<std::string_view> {
  auto format(const base::testing::Counted& value, format_context& ctx) const {
    ++*value.formats;
    return fmt::formatter<std::string_view>::format("counted", ctx);
  }
};
