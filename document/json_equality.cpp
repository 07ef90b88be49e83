/*
 * Compares two JSON values recursively: json_equal settles numbers first, then requires equal
 * types and hands objects and arrays to helpers that call it again for their members. Nested
 * numbers therefore follow the same rules as top-level ones.
 */
#include "document/json_equality.h"

#include <cstdint>

namespace sound_app::document {
namespace {

using Value = base::json::Value;

// Integers in either representation compare by value; a positive integer may
// be stored unsigned on one side and signed on the other.
bool integers_equal(const Value& a, const Value& b) {
  if (a.is_number_unsigned() && b.is_number_unsigned()) {
    return a.get<std::uint64_t>() == b.get<std::uint64_t>();
  }
  if (a.is_number_unsigned() || b.is_number_unsigned()) {
    const Value& unsigned_side = a.is_number_unsigned() ? a : b;
    const Value& signed_side = a.is_number_unsigned() ? b : a;
    const std::int64_t s = signed_side.get<std::int64_t>();
    // The sign is tested before the cast, because -1 cast to unsigned would equal
    // 18446744073709551615.
    return s >= 0 && static_cast<std::uint64_t>(s) == unsigned_side.get<std::uint64_t>();
  }
  return a.get<std::int64_t>() == b.get<std::int64_t>();
}

bool objects_equal(const Value& a, const Value& b) {
  // With equal sizes and unique keys, finding each key of `a` in `b` is enough; `b` cannot hold an
  // extra one.
  if (a.size() != b.size()) return false;
  for (const auto& [key, value] : base::json::members_of(a)) {
    const auto other = b.find(key);
    if (other == b.end() || !json_equal(value, *other)) return false;
  }
  return true;
}

bool arrays_equal(const Value& a, const Value& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (!json_equal(a[i], b[i])) return false;
  }
  return true;
}

}  // namespace

bool json_equal(const Value& a, const Value& b) {
  if (a.is_number_float() || b.is_number_float()) {
    return a.is_number_float() && b.is_number_float() && a.get<double>() == b.get<double>();
  }
  if (a.is_number_integer() && b.is_number_integer()) return integers_equal(a, b);
  // Must follow the integer case, since 5 stored signed and 5 stored unsigned have different
  // types.
  if (a.type() != b.type()) return false;
  switch (a.type()) {
    case Value::value_t::object:
      return objects_equal(a, b);
    case Value::value_t::array:
      return arrays_equal(a, b);
    default:
      // null, booleans, strings and binary values compare exactly.
      return a == b;
  }
}

}  // namespace sound_app::document
