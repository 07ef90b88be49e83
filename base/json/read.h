#pragma once

// Typed readers of JSON values. Each takes a value of the tree and gives the typed
// value or an Error in the JSON reader's wording, without a position.

#include "base/json/error.h"
#include "base/json/value.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace base::json {

// The name of an integer type in errors: "u8" … "u64", "i8" … "i64".
template <std::integral T>
constexpr std::string_view integer_name() {
  constexpr std::string_view unsigned_names[] = {"u8", "u16", "u32", "u64"};
  constexpr std::string_view signed_names[] = {"i8", "i16", "i32", "i64"};
  constexpr std::size_t index = sizeof(T) == 1 ? 0 : sizeof(T) == 2 ? 1 : sizeof(T) == 4 ? 2 : 3;
  return std::is_signed_v<T> ? signed_names[index] : unsigned_names[index];
}

namespace detail {
[[nodiscard]] Result<std::uint64_t> read_unsigned(const Value& value, std::uint64_t max,
                                                  std::string_view name);
[[nodiscard]] Result<std::uint64_t> read_unsigned_key(std::string_view key, std::uint64_t max,
                                                      std::string_view name);
[[nodiscard]] Result<std::int64_t> read_signed(const Value& value, std::int64_t min, std::int64_t max,
                                               std::string_view name);
}  // namespace detail

// A JSON integer within the range of T. A fraction or an exponent (3.0, 1e3) is an
// invalid type, whatever the value; so is -0 for an unsigned T, and 2^64, which
// parses as a float. An integer beyond the range (-1 for an unsigned T) is an
// invalid value.
template <std::integral T>
  requires(!std::same_as<T, bool>)
[[nodiscard]] Result<T> read_integer(const Value& value) {
  if constexpr (std::is_unsigned_v<T>) {
    auto number = detail::read_unsigned(value, std::numeric_limits<T>::max(), integer_name<T>());
    if (!number) {
      return std::unexpected(std::move(number.error()));
    }
    return static_cast<T>(*number);
  } else {
    auto number =
        detail::read_signed(value, std::numeric_limits<T>::min(), std::numeric_limits<T>::max(), integer_name<T>());
    if (!number) {
      return std::unexpected(std::move(number.error()));
    }
    return static_cast<T>(*number);
  }
}

// An object key that must be an unsigned integer in JSON number syntax: "0" or
// digits without a leading zero, no sign, fraction, exponent or space, within the
// range of T. Anything else is an invalid value ("string \"01\"", expected "u64").
template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>)
[[nodiscard]] Result<T> read_integer_key(std::string_view key) {
  auto number = detail::read_unsigned_key(key, std::numeric_limits<T>::max(), integer_name<T>());
  if (!number) {
    return std::unexpected(std::move(number.error()));
  }
  return static_cast<T>(*number);
}

// Any JSON number, narrowed to the nearest float; beyond the float range it becomes
// an infinity of its sign. Null and every other type are refused ("f32").
[[nodiscard]] Result<float> read_f32(const Value& value);
// Any JSON number ("f64").
[[nodiscard]] Result<double> read_f64(const Value& value);
// true or false only ("a boolean").
[[nodiscard]] Result<bool> read_bool(const Value& value);
// A JSON string ("a string").
[[nodiscard]] Result<std::string> read_string(const Value& value);
// A string, or none for null.
[[nodiscard]] Result<std::optional<std::string>> read_optional_string(const Value& value);

// The elements of a JSON array ("a sequence"); null and every other type are refused.
[[nodiscard]] Result<std::reference_wrapper<const Array>> read_array(const Value& value);

// The reader of T used by read<T> and into(): integers, float, double, bool, std::string.
template <class T>
[[nodiscard]] Result<T> read(const Value& value) {
  if constexpr (std::same_as<T, bool>) {
    return read_bool(value);
  } else if constexpr (std::integral<T>) {
    return read_integer<T>(value);
  } else if constexpr (std::same_as<T, float>) {
    return read_f32(value);
  } else if constexpr (std::same_as<T, double>) {
    return read_f64(value);
  } else {
    static_assert(std::same_as<T, std::string>, "read<T> knows integers, float, double, bool and std::string");
    return read_string(value);
  }
}

// A JSON array read element by element with `read_element` (const Value&) ->
// Result<E>; the first refused element ends the reading.
template <class ReadElement>
[[nodiscard]] auto read_sequence(const Value& value, ReadElement&& read_element)
    -> Result<std::vector<typename std::invoke_result_t<ReadElement&, const Value&>::value_type>> {
  using Element = typename std::invoke_result_t<ReadElement&, const Value&>::value_type;
  auto array = read_array(value);
  if (!array) {
    return std::unexpected(std::move(array.error()));
  }
  std::vector<Element> elements;
  elements.reserve(array->get().size());
  for (const Value& element : array->get()) {
    auto read_one = read_element(element);
    if (!read_one) {
      return std::unexpected(std::move(read_one.error()));
    }
    elements.push_back(std::move(*read_one));
  }
  return elements;
}

// A JSON object read member by member with `read_member` (const Value&) -> Result<T> into a
// map ordered by key; the first refused member ends the reading.
template <class T, class ReadMember>
[[nodiscard]] Result<std::map<std::string, T>> read_map(const Value& value, ReadMember read_member) {
  if (!value.is_object()) {
    return std::unexpected(invalid_type(value, "a map"));
  }
  std::map<std::string, T> map;
  for (const auto& [key, member] : members_of(value)) {
    auto read = read_member(member);
    if (!read) {
      return std::unexpected(std::move(read.error()));
    }
    map.insert_or_assign(key, std::move(*read));
  }
  return map;
}

// Enumerations. A value without data is written as its name ("Master"); a value
// with data as an object whose one key is the name ({"Bus": 3}). Readers also take
// {"Master": null}.
struct Variant {
  std::size_t index = 0;           // position of the name in the list given
  const Value* payload = nullptr;  // the value beside the name, inside the value read; nullptr for a string
};

// Reads the name of an enumeration from a string or a one-key object. Refuses an
// object of another size ("map with a single key", invalid value), any other type
// ("string or map"), and a name that is not in `names` (unknown variant).
[[nodiscard]] Result<Variant> read_variant(const Value& value, std::span<const std::string_view> names);

// A variant without data: no payload or null. Other payloads are an invalid type
// ("unit"); with `accept_empty_object`, {} is taken as no data too.
[[nodiscard]] Result<void> read_unit_payload(const Variant& variant, bool accept_empty_object = false);

// A variant with data: its payload. The string form has none ("unit variant",
// expected "newtype variant").
[[nodiscard]] Result<std::reference_wrapper<const Value>> read_payload(const Variant& variant);

// An enumeration without data in any value: the name's position cast to E.
template <class E>
[[nodiscard]] Result<E> read_unit_enum(const Value& value, std::span<const std::string_view> names) {
  auto variant = read_variant(value, names);
  if (!variant) {
    return std::unexpected(std::move(variant.error()));
  }
  if (auto unit = read_unit_payload(*variant); !unit) {
    return std::unexpected(std::move(unit.error()));
  }
  return static_cast<E>(variant->index);
}

}  // namespace base::json
