#pragma once

// How one value of the session model reads from and writes to JSON. A codec is
//   using Value = T;
//   json::Result<T> read(const Json&) const;
//   Json write(const T&) const;   // or json::Result<Json> where writing can fail
// Codec<T> picks the usual one by type; a field with a form of its own names
// its codec in the record's field table (see json_fields.h).

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/json/json.h"
#include "session/extra.h"
#include "session/json_support.h"
#include "session/shared_list.h"

namespace sound_app::session::json_fields {

namespace json = base::json;

// Whether codec C can fail to write a value.
template <class C>
constexpr bool kWriteMayFail = !std::is_same_v<
    decltype(std::declval<const C&>().write(std::declval<const typename C::Value&>())), Json>;

// Hands the written `value` to `put` (Json&&). A failed write leaves its error
// in `failure` and gives false.
template <class Written, class Put>
bool put_written(Written&& value, std::optional<json::Error>& failure, Put put) {
  if constexpr (std::is_same_v<std::remove_cvref_t<Written>, Json>) {
    put(std::move(value));
  } else {
    if (!value) {
      failure = std::move(value.error());
      return false;
    }
    put(std::move(*value));
  }
  return true;
}

// `value` as what a writer that may fail returns, or as it is.
template <bool kMayFail>
auto written(Json value, std::optional<json::Error>& failure) {
  if constexpr (kMayFail) {
    if (failure) return json::Result<Json>(std::unexpected(std::move(*failure)));
    return json::Result<Json>(std::move(value));
  } else {
    return value;
  }
}

// An array of each element of `list` as `write` writes it; the first failed
// element fails the array.
template <class List, class Write>
auto array_of(const List& list, Write write) {
  constexpr bool kMayFail = !std::is_same_v<decltype(write(*list.begin())), Json>;
  Json array = Json::array();
  array.get_ref<json::Array&>().reserve(list.size());
  std::optional<json::Error> failure;
  for (const auto& item : list) {
    if (!put_written(write(item), failure, [&](Json value) { array.push_back(std::move(value)); }))
      break;
  }
  return written<kMayFail>(std::move(array), failure);
}

// Enumerations by name, records by their own deserialize and serialize, floats
// widened exactly, and booleans, integers and strings as they are.
template <class T>
struct Codec {
  using Value = T;

  [[nodiscard]] json::Result<T> read(const Json& value) const {
    if constexpr (std::is_enum_v<T>) {
      return json_support::read_enum<T>(value);
    } else if constexpr (requires { T::deserialize(value); }) {
      return T::deserialize(value);
    } else {
      return json::read<T>(value);
    }
  }

  auto write(const T& value) const {
    if constexpr (std::is_enum_v<T>) {
      return json_support::enum_value(value);
    } else if constexpr (std::is_same_v<T, float>) {
      return json::f32_value(value);
    } else if constexpr (std::is_same_v<T, double>) {
      return json::f64_value(value);
    } else if constexpr (requires { value.serialize(); }) {
      return value.serialize();
    } else {
      return Json(value);
    }
  }
};

// `value` as Codec<T> writes it.
template <class T>
auto write_value(const T& value) {
  return Codec<T>{}.write(value);
}

// null for none, else the value as `C` has it.
template <class C>
struct OptionalOf {
  using Value = std::optional<typename C::Value>;

  [[nodiscard]] json::Result<Value> read(const Json& value) const {
    if (value.is_null()) return Value();
    auto read_value = C{}.read(value);
    if (!read_value) return json_support::fail<Value>(std::move(read_value.error()));
    return Value(std::move(*read_value));
  }

  auto write(const Value& value) const -> decltype(C{}.write(*value)) {
    if (!value) return Json(nullptr);
    return C{}.write(*value);
  }
};

template <class T>
struct Codec<std::optional<T>> : OptionalOf<Codec<T>> {};

// An array of the records.
template <class T>
struct Codec<SharedList<T>> {
  using Value = SharedList<T>;

  [[nodiscard]] json::Result<Value> read(const Json& value) const {
    auto elements =
        json::read_sequence(value, [](const Json& element) { return Codec<T>{}.read(element); });
    if (!elements) return json_support::fail<Value>(std::move(elements.error()));
    return Value(std::move(*elements));
  }

  auto write(const Value& list) const { return array_of(list, write_value<T>); }
};

// A list whose element type reads and writes the whole list.
template <class T>
struct Codec<std::vector<T>> {
  using Value = std::vector<T>;

  [[nodiscard]] json::Result<Value> read(const Json& value) const { return T::deserialize_list(value); }
  Json write(const Value& list) const { return T::serialize_list(list); }
};

}  // namespace sound_app::session::json_fields
