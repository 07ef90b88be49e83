#pragma once

// Writing JSON values and text.

#include "base/json/error.h"
#include "base/json/key_index.h"
#include "base/json/value.h"

#include <string>
#include <string_view>

namespace base::json {

// A float as the JSON number of its value widened exactly to a double (0.1f is
// written 0.10000000149011612 and reads back as 0.1f); NaN and the infinities,
// which JSON has no number for, become null.
Value f32_value(float value);
// A double as a JSON number; NaN and the infinities become null.
Value f64_value(double value);
// Unsigned integers stay unsigned: Value(std::uint64_t{3}) is number_unsigned, as
// is any Value made from an unsigned type. (Value(3) is a signed integer.)

// The text of `value`: compact, or pretty with `indent` spaces per level. Fails
// when a string of the value is not valid UTF-8.
[[nodiscard]] Result<std::string> to_text(const Value& value, int indent = -1);

// Builds one JSON object in linear time. set() of a new key appends it; set() of a
// key already present replaces its value and keeps its place (as ordered_map does,
// without its linear search).
class ObjectBuilder {
 public:
  ObjectBuilder();

  ObjectBuilder& set(std::string key, Value value);
  bool contains(std::string_view key);

  // The object built; the builder is left empty.
  Value take();

 private:
  Value object_;
  KeyIndex index_;
};

}  // namespace base::json
