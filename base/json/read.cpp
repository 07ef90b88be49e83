/*
 * Turns JSON values into C++ values, or into an error that names what was found and what was
 * expected. A wrong JSON type gives "invalid type", while a right type with unusable content gives
 * "invalid value". Enumerations take two steps: read_variant() finds the index and the payload,
 * then read_unit_payload() or read_payload() decides whether that payload fits. Arrays and
 * payloads are returned as references into the caller's value, which must outlive them.
 */
#include "base/json/read.h"

#include "base/saturating.h"

#include <charconv>

namespace base::json {
namespace detail {

Result<std::uint64_t> read_unsigned(const Value& value, std::uint64_t max, std::string_view name) {
  if (!value.is_number_integer()) {  // also false for floats
    return std::unexpected(invalid_type(value, name));
  }
  // Parsed text gives negative integers only as signed; a value built in code may
  // hold a signed one of any sign.
  if (!value.is_number_unsigned() && value.get<std::int64_t>() < 0) {
    return std::unexpected(invalid_value(value, name));
  }
  const auto number = value.get<std::uint64_t>();
  // The limit is tested on the full 64 bits, before a caller narrows the number: with a max of
  // 255, 256 is refused instead of wrapping to 0.
  if (number > max) {
    return std::unexpected(invalid_value(value, name));
  }
  return number;
}

Result<std::uint64_t> read_unsigned_key(std::string_view key, std::uint64_t max, std::string_view name) {
  // Refusing leading zeros gives each number a single spelling, so "1" and "01" cannot both stand
  // for the same key.
  const bool digits_only =
      !key.empty() && key.find_first_not_of("0123456789") == std::string_view::npos && (key == "0" || key[0] != '0');
  std::uint64_t number = 0;
  if (digits_only) {
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), number);
    // Digits alone can still overflow: 18446744073709551616 (2^64) sets the error and leaves
    // number at 0. The end pointer needs no check, since every character is known to be a digit.
    if (error == std::errc() && number <= max) {
      return number;
    }
  }
  return std::unexpected(invalid_value(Value(std::string(key)), name));
}

Result<std::int64_t> read_signed(const Value& value, std::int64_t min, std::int64_t max, std::string_view name) {
  // This test comes first because is_number_integer() is also true for unsigned numbers. Comparing
  // before the cast keeps 2^63 from turning negative and passing the range check below. The cast
  // of max relies on it not being negative.
  if (value.is_number_unsigned()) {
    const auto number = value.get<std::uint64_t>();
    if (number > static_cast<std::uint64_t>(max)) {
      return std::unexpected(invalid_value(value, name));
    }
    return static_cast<std::int64_t>(number);
  }
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    if (number < min || number > max) {
      return std::unexpected(invalid_value(value, name));
    }
    return number;
  }
  return std::unexpected(invalid_type(value, name));
}

}  // namespace detail

Result<float> read_f32(const Value& value) {
  if (value.is_number_unsigned()) {
    // Integers are accepted as floats and rounded where needed: 16777217 (2^24 + 1) has no exact
    // float and becomes 16777216.
    return static_cast<float>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer()) {
    return static_cast<float>(value.get<std::int64_t>());
  }
  if (value.is_number_float()) {
    return narrow_to_f32(value.get<double>());
  }
  return std::unexpected(invalid_type(value, "f32"));
}

Result<double> read_f64(const Value& value) {
  if (value.is_number_unsigned()) {
    return static_cast<double>(value.get<std::uint64_t>());
  }
  if (value.is_number_integer()) {
    return static_cast<double>(value.get<std::int64_t>());
  }
  if (value.is_number_float()) {
    return value.get<double>();
  }
  return std::unexpected(invalid_type(value, "f64"));
}

Result<bool> read_bool(const Value& value) {
  if (!value.is_boolean()) {
    return std::unexpected(invalid_type(value, "a boolean"));
  }
  return value.get<bool>();
}

Result<std::string> read_string(const Value& value) {
  if (!value.is_string()) {
    return std::unexpected(invalid_type(value, "a string"));
  }
  return value.get_ref<const std::string&>();
}

Result<std::reference_wrapper<const Array>> read_array(const Value& value) {
  if (!value.is_array()) {
    return std::unexpected(invalid_type(value, "a sequence"));
  }
  return std::cref(value.get_ref<const Array&>());
}

Result<Variant> read_variant(const Value& value, std::span<const std::string_view> names) {
  const std::string* name = nullptr;
  const Value* payload = nullptr;
  if (value.is_string()) {
    name = &value.get_ref<const std::string&>();
  } else if (value.is_object()) {
    const Members& members = members_of(value);
    // Both {} and an object with two keys are refused here, as neither names exactly one variant.
    if (members.size() != 1) {
      return std::unexpected(invalid_value(value, "map with a single key"));
    }
    name = &members.front().first;
    payload = &members.front().second;
  } else {
    return std::unexpected(invalid_type(value, "string or map"));
  }
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (names[i] == *name) {
      // The payload stays a null pointer for the plain string form. That differs from {"A": null},
      // where it points to a JSON null.
      return Variant{i, payload};
    }
  }
  return std::unexpected(unknown_variant(*name, names));
}

Result<void> read_unit_payload(const Variant& variant, bool accept_empty_object) {
  const Value* payload = variant.payload;
  // Accepts "A" and {"A": null}, and {"A": {}} only if the caller allows it; {"A": 3} is refused
  // as an integer where a unit was expected.
  if (payload == nullptr || payload->is_null() || (accept_empty_object && payload->is_object() && payload->empty())) {
    return {};
  }
  return std::unexpected(invalid_type(*payload, "unit"));
}

Result<std::reference_wrapper<const Value>> read_payload(const Variant& variant) {
  if (variant.payload == nullptr) {
    return std::unexpected(invalid_type(Found{"unit variant"}, "newtype variant"));
  }
  // A JSON null counts as a payload here and is left to the reader of the payload to judge.
  return std::cref(*variant.payload);
}

Result<std::optional<std::string>> read_optional_string(const Value& value) {
  if (value.is_null()) {
    // Success with an empty optional means null, so callers have to test the result first and then
    // the optional inside it.
    return std::optional<std::string>();
  }
  auto text = read_string(value);
  if (!text) {
    return std::unexpected(std::move(text.error()));
  }
  return std::optional<std::string>(std::move(*text));
}

}  // namespace base::json
