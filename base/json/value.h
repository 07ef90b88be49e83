#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace base::json {

// The JSON value tree: objects keep their keys in insertion order, and numbers keep
// unsigned integers, signed (negative) integers and floating point apart.
using Value = nlohmann::ordered_json;
using Object = Value::object_t;
using Array = Value::array_t;

// The members of an object (which `object` must be) as the vector they are stored
// in. Appending to it skips ordered_map's linear key search; callers must know the
// key is new.
using Members = std::vector<std::pair<const std::string, Value>>;

inline Members& members_of(Value& object) { return object.get_ref<Object&>(); }
inline const Members& members_of(const Value& object) { return object.get_ref<const Object&>(); }

}  // namespace base::json
