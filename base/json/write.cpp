/*
 * Makes JSON numbers and text, and builds objects whose keys are looked up through an index kept
 * beside the members.
 */
#include "base/json/write.h"

#include <cmath>

namespace base::json {

Value f32_value(float value) { return f64_value(static_cast<double>(value)); }

Value f64_value(double value) {
  if (!std::isfinite(value)) {
    return nullptr;
  }
  return value;
}

Result<std::string> to_text(const Value& value, int indent) {
  try {
    // The strict handler makes dump() throw on invalid UTF-8 instead of replacing or dropping
    // bytes; the catch turns that into an Error.
    return value.dump(indent, ' ', /*ensure_ascii=*/false, Value::error_handler_t::strict);
  } catch (const nlohmann::json::exception&) {
    return std::unexpected(Error{"a string is not valid UTF-8"});
  }
}

ObjectBuilder::ObjectBuilder() : object_(Value::object()) {}

ObjectBuilder& ObjectBuilder::set(std::string key, Value value) {
  Members& members = members_of(object_);
  if (const std::size_t at = index_.find(members, key); at != KeyIndex::npos) {
    members[at].second = std::move(value);
  } else {
    members.emplace_back(std::move(key), std::move(value));
  }
  return *this;
}

bool ObjectBuilder::contains(std::string_view key) {
  return index_.find(members_of(object_), key) != KeyIndex::npos;
}

Value ObjectBuilder::take() {
  Value built = std::move(object_);
  // The move leaves object_ null, on which members_of() would throw, and the index's positions
  // belong to the members handed out, so both start afresh.
  object_ = Value::object();
  index_.reset();
  return built;
}

}  // namespace base::json
