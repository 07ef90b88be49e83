#pragma once

// Small helpers shared by the record readers and writers of the session model.

#include <string>
#include <string_view>
#include <utility>

#include "base/json/json.h"
#include "session/enum_names.h"
#include "session/extra.h"

namespace sound_app::session::json_support {

namespace json = base::json;

template <class T>
[[nodiscard]] json::Result<T> fail(json::Error error) {
  return std::unexpected(std::move(error));
}

// Appends a key that the caller knows is not in the object yet, without a search.
inline void append(Json& object, std::string_view key, Json value) {
  json::members_of(object).emplace_back(std::string(key), std::move(value));
}

// Appends the kept unknown keys after the record's own.
inline void append_extra(Json& object, const Extra& extra) {
  if (!extra.is_object()) return;
  for (const auto& [key, value] : json::members_of(extra)) append(object, key, value);
}

template <class E>
Json enum_value(E value) {
  return Json(std::string(enum_name(value)));
}

// An enumeration without data: "Name" or {"Name": null} (with
// `accept_empty_object`, {"Name": {}} too); unknown names listed.
template <class E>
[[nodiscard]] json::Result<E> read_enum(const Json& value, bool accept_empty_object = false) {
  auto variant = json::read_variant(value, EnumNames<E>::names);
  if (!variant) return std::unexpected(std::move(variant.error()));
  if (auto unit = json::read_unit_payload(*variant, accept_empty_object); !unit) {
    return std::unexpected(std::move(unit.error()));
  }
  return static_cast<E>(variant->index);
}

}  // namespace sound_app::session::json_support
