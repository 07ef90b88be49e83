/*
 * Converts an effect to and from its stored JSON, field by field through the slots of its kind.
 * Both readable forms settle the kind first, start from that kind's default record and overwrite
 * the fields that are present, which is how omitted ones get their defaults. Reading stops at the
 * first error and returns it. No step here compares a value with its parameter's range;
 * settings_in_range does that separately.
 */
#include <fmt/format.h>

#include <vector>

#include "base/json/json.h"
#include "session/effect.h"
#include "session/effect_table.h"
#include "session/json_codecs.h"
#include "session/json_support.h"

namespace sound_app::session {
namespace {

namespace json = base::json;
using effect_table::Kind;
using json_support::append;

template <class T>
json::Result<T> read_field(const Json& value) {
  if constexpr (std::is_enum_v<T>) {
    return json_support::read_enum<T>(value, /*accept_empty_object=*/true);
  } else {
    return json::read<T>(value);
  }
}

// Reads `value` into parameter `index` of `record`.
template <class R>
json::Result<void> read_param(R& record, std::size_t index, const Json& value) {
  return std::visit(
      [&](auto member) -> json::Result<void> {
        using T = std::remove_reference_t<decltype(record.*member)>;
        // The type comes from the record's member, so changing a field's declared type also
        // changes which JSON values it accepts.
        auto read = read_field<T>(value);
        if (!read) return std::unexpected(std::move(read.error()));
        // Reached only after a successful read, so a refused value never lands in the record.
        record.*member = *read;
        return {};
      },
      Kind<R>::slots[index].member);
}

using KeptEntry = const std::pair<const std::string, Json>*;

template <class R>
std::optional<std::size_t> slot_index(std::string_view key) {
  const auto& slots = Kind<R>::slots;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    if (slots[i].info.key == key) return i;
  }
  return std::nullopt;
}

// The kind's fields from the object's other entries, in document order.
template <class R>
json::Result<Effect> read_entries(R& record, const std::vector<KeptEntry>& entries) {
  // One flag per slot, to catch a field given twice. Unknown keys are skipped before the flags are
  // consulted, so repeating one of those is no error.
  std::array<bool, Kind<R>::slots.size()> seen{};
  for (KeptEntry entry : entries) {
    const auto& [key, value] = *entry;
    const auto index = slot_index<R>(key);
    if (!index) continue;  // a key of no field of this kind: its value is not looked at
    if (seen[*index]) return std::unexpected(json::duplicate_field(key));
    seen[*index] = true;
    if (auto read = read_param(record, *index, value); !read) {
      return std::unexpected(std::move(read.error()));
    }
  }
  return Effect(record);
}

// The kind's fields from the elements after the tag, in number order.
template <class R>
json::Result<Effect> read_elements(R& record, std::span<const Json> elements) {
  constexpr auto& slots = Kind<R>::slots;
  // Too many elements is an error, too few is not. Gain has one field, so a tag followed by two
  // numbers is refused; the reported length leaves out the tag.
  if (elements.size() > slots.size()) {
    return std::unexpected(json::invalid_length(
        elements.size(), slots.size() == 1 ? std::string("1 element in sequence")
                                           : fmt::format("{} elements in sequence", slots.size())));
  }
  for (std::size_t i = 0; i < elements.size(); ++i) {
    if (auto read = read_param(record, i, elements[i]); !read) {
      return std::unexpected(std::move(read.error()));
    }
  }
  return Effect(record);
}

json::Result<EffectKind> read_kind(const Json& value) {
  if (!value.is_string()) return std::unexpected(json::invalid_type(value, "variant identifier"));
  const auto& tag = value.get_ref<const std::string&>();
  if (auto kind = Effect::kind_from_tag(tag)) return *kind;
  return std::unexpected(json::unknown_variant(tag, Effect::tags()));
}

// Runs `read(defaults)` with the default record of `kind`.
template <class Read>
json::Result<Effect> with_record_of(EffectKind kind, Read&& read) {
  // A local, modifiable copy that `read` fills in place. The Effect it returns holds its own copy
  // of the record, so nothing refers to this one after the return.
  EffectSettings defaults = Effect::with_defaults(kind).settings();
  return std::visit(read, defaults);
}

// The tag may follow the fields, as in {"db": 3, "effect": "gain"}, and a field cannot be matched
// before the kind is known. The first pass therefore finds the tag and sets the other entries
// aside; read_entries then goes through them.
json::Result<Effect> from_object(const json::Members& members) {
  std::optional<EffectKind> kind;
  // Holds pointers into `members` rather than copies, so the object must stay unchanged until
  // read_entries is done.
  std::vector<KeptEntry> kept;
  kept.reserve(members.size());
  for (const auto& entry : members) {
    if (entry.first != "effect") {
      kept.push_back(&entry);
      continue;
    }
    // Tested before the value is read, so a second "effect" is refused even when it repeats the
    // same tag.
    if (kind) return std::unexpected(json::duplicate_field("effect"));
    auto read = read_kind(entry.second);
    if (!read) return std::unexpected(std::move(read.error()));
    kind = *read;
  }
  if (!kind) return std::unexpected(json::missing_field("effect"));
  return with_record_of(*kind, [&](auto& record) { return read_entries(record, kept); });
}

json::Result<Effect> from_array(const json::Array& elements) {
  if (elements.empty()) return std::unexpected(json::missing_field("effect"));
  auto kind = read_kind(elements.front());
  if (!kind) return std::unexpected(std::move(kind.error()));
  // The empty array was turned away above, so this never steps past the end. A lone tag gives an
  // empty span and with it an effect of pure defaults.
  const std::span<const Json> fields(elements.data() + 1, elements.size() - 1);
  return with_record_of(*kind, [&](auto& record) { return read_elements(record, fields); });
}

}  // namespace

Json Effect::serialize() const {
  return std::visit(
      [](const auto& record) {
        using R = std::decay_t<decltype(record)>;
        Json object = Json::object();
        auto& members = json::members_of(object);
        // Room for all parameters plus the tag, so that appending does not reallocate.
        members.reserve(Kind<R>::slots.size() + 1);
        append(object, "effect", Json(std::string(Kind<R>::tag)));
        for (const auto& slot : Kind<R>::slots) {
          std::visit(
              [&](auto member) {
                append(object, slot.info.key, json_fields::write_value(record.*member));
              },
              slot.member);
        }
        return object;
      },
      settings_);
}

json::Result<Effect> Effect::deserialize(const Json& value) {
  if (value.is_object()) return from_object(json::members_of(value));
  if (value.is_array()) return from_array(value.get_ref<const json::Array&>());
  return std::unexpected(json::invalid_type(value, "internally tagged enum Effect"));
}

}  // namespace sound_app::session
