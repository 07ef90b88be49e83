/*
 * Holds the version as compile-time text, one object for all includers.
 */
#pragma once

#include <string_view>

namespace base {

inline constexpr std::string_view kVersion = "1.2.1";

}  // namespace base
