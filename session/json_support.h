#pragma once

// Small helpers shared by the record readers and writers of the session model.

#include <string>
#include <string_view>
#include <utility>

#include "base/json/json.h"
#include "session/enum_names.h"
#include "session/extra.h"
#include "session/shared_list.h"

namespace sound_app::session::json_support {

namespace json = base::json;

template <class T>
json::Result<T> fail(json::Error error) {
  return std::unexpected(std::move(error));
}

// The record that a reader filled, or the reader's error.
template <class T>
json::Result<T> finish(json::Result<void> read, T& record) {
  if (!read) return std::unexpected(std::move(read.error()));
  return std::move(record);
}

// The record that a reader with keep_unknown filled; an empty `extra` becomes
// null again, as in a record made in memory.
template <class T>
json::Result<T> finish_with_extra(json::Result<void> read, T& record) {
  if (record.extra.is_object() && record.extra.empty()) record.extra = nullptr;
  return finish(std::move(read), record);
}

// A field reader for a shared list whose elements `read_element` reads.
template <class T, class ReadElement>
json::FieldReader into_shared(SharedList<T>& destination, ReadElement read_element) {
  return json::into(destination, [read_element](const Json& value) -> json::Result<SharedList<T>> {
    auto elements = json::read_sequence(value, read_element);
    if (!elements) return fail<SharedList<T>>(std::move(elements.error()));
    return SharedList<T>(std::move(*elements));
  });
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
json::Result<E> read_enum(const Json& value, bool accept_empty_object = false) {
  auto variant = json::read_variant(value, EnumNames<E>::names);
  if (!variant) return std::unexpected(std::move(variant.error()));
  if (auto unit = json::read_unit_payload(*variant, accept_empty_object); !unit) {
    return std::unexpected(std::move(unit.error()));
  }
  return static_cast<E>(variant->index);
}

// A field reader for an enumeration without data.
template <class E>
json::FieldReader into_enum(E& destination) {
  return json::into(destination, [](const Json& value) { return read_enum<E>(value); });
}

// A field reader for an optional record: null gives none, anything else `read`.
template <class T, class Read>
json::FieldReader into_optional(std::optional<T>& destination, Read read) {
  return [&destination, read](const Json& value) -> json::Result<void> {
    if (value.is_null()) {
      destination.reset();
      return {};
    }
    auto read_value = read(value);
    if (!read_value) return std::unexpected(std::move(read_value.error()));
    destination = std::move(*read_value);
    return {};
  };
}

}  // namespace sound_app::session::json_support
