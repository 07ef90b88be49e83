#pragma once

#include "base/json/error.h"
#include "base/json/value.h"

#include <cstddef>
#include <string_view>

namespace base::json {

// Deepest nesting of arrays and objects that parse() accepts.
inline constexpr std::size_t kMaxDepth = 128;

// Parses `text` as exactly one JSON value, optionally surrounded by white space
// (space, tab, line feed, carriage return). Strict where plain nlohmann parsing is
// lenient: a key given twice in one object is refused ("duplicate field `k`"), as
// are nesting deeper than kMaxDepth, a byte order mark and any text after the value.
// Strings must be valid UTF-8. The error carries the line and column. "-0" is read
// as the float -0.0. (In an object of more than a dozen keys a repeated key is
// checked when the next key or the object's end is read, so a fault inside the
// repeated key's own value is the one reported.)
[[nodiscard]] Result<Value> parse(std::string_view text);

}  // namespace base::json
