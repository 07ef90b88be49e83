#pragma once

#include "base/json/value.h"

#include <fmt/format.h>

#include <cstddef>
#include <expected>
#include <span>
#include <string>
#include <string_view>

namespace base::json {

// A refused JSON text or value. Parse errors carry the position (line from 1,
// column counted in bytes); errors of the typed readers have none (line 0).
struct Error {
  std::string message;
  std::size_t line = 0;
  std::size_t column = 0;

  // "{message} at line {line} column {column}", or the message alone without a position.
  std::string text() const;

  friend bool operator==(const Error&, const Error&) = default;
};

template <class T>
using Result = std::expected<T, Error>;

// How a value is named in an error: "null", "boolean `true`", "integer `3`",
// "floating point `0.5`", "string \"abc\"", "sequence", "map".
std::string describe(const Value& value);

// What was found, named in words where there is no value to describe ("unit variant").
struct Found {
  std::string_view text;
};

// "invalid type: {found}, expected {expected}"
Error invalid_type(const Value& found, std::string_view expected);
Error invalid_type(Found found, std::string_view expected);
// "invalid value: {found}, expected {expected}"
Error invalid_value(const Value& found, std::string_view expected);
Error invalid_value(Found found, std::string_view expected);
// "invalid length {length}, expected {expected}"
Error invalid_length(std::size_t length, std::string_view expected);
// "unknown variant `{name}`, expected one of `A`, `B`"
Error unknown_variant(std::string_view name, std::span<const std::string_view> names);
// "unknown field `{key}`, expected one of `a`, `b`"
Error unknown_field(std::string_view key, std::span<const std::string_view> names);
// "missing field `{key}`"
Error missing_field(std::string_view key);
// "duplicate field `{key}`"
Error duplicate_field(std::string_view key);

}  // namespace base::json

template <>
struct fmt::formatter<base::json::Error> : fmt::formatter<std::string_view> {
  template <class FormatContext>
  auto format(const base::json::Error& error, FormatContext& context) const {
    return fmt::formatter<std::string_view>::format(error.text(), context);
  }
};
