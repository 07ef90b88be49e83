#pragma once

// Helpers for the JSON tests of the session model: parse a literal, write a value
// compactly, and read a literal with a record reader.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/json/json.h"
#include "session/extra.h"

namespace sound_app::session::testing {

inline Json parse_json(std::string_view text) {
  auto parsed = base::json::parse(text);
  EXPECT_TRUE(parsed.has_value()) << text << ": " << parsed.error().text();
  return parsed ? std::move(*parsed) : Json();
}

inline std::string json_text(const Json& value) {
  auto text = base::json::to_text(value);
  EXPECT_TRUE(text.has_value());
  return text ? *text : std::string();
}

// The outcome of reading `literal` with `read`: the written form of the value, or
// "error: " and the message.
template <class Read, class Write>
std::string read_outcome(std::string_view literal, Read read, Write write) {
  auto value = read(parse_json(literal));
  if (!value) return "error: " + value.error().text();
  return json_text(write(*value));
}

}  // namespace sound_app::session::testing
