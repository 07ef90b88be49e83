/*
 * Turns a call's JSON arguments into typed slots or one error. read_tool_args measures the compact
 * text, checks that the value is an object or null, and has read_members match the keys to the
 * record's fields, with read_field converting each value by its field type. Failures inside are
 * plain JSON errors, which read_tool_args wraps as InvalidArguments; the size limit has a code of
 * its own.
 */
#include "ai_connect/arg_reader.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/json/error.h"
#include "base/json/read.h"
#include "base/json/write.h"

namespace sound_app::ai {

namespace json = base::json;
using ai_connect::ToolError;
using ai_connect::ToolErrorCode;

namespace {

std::string_view wanted_name(FieldType type) {
  switch (type) {
    case FieldType::Text:
      return "a string";
    case FieldType::Double:
      return "f64";
    case FieldType::Float:
      return "f32";
    case FieldType::U64:
      return "u64";
    case FieldType::USize:
      return "usize";
  }
  return "a string";
}

// "`a`", "`a` or `b`", "one of `a`, `b`, `c`".
std::string field_names(const ArgRecord& record) {
  std::vector<std::string> quoted;
  for (const ArgField& field : record.fields) {
    quoted.push_back(fmt::format("`{}`", field.key));
  }
  if (quoted.size() <= 2) {
    return fmt::format("{}", fmt::join(quoted, " or "));
  }
  return fmt::format("one of {}", fmt::join(quoted, ", "));
}

// For a record with the fields start and end, the key begin is answered with "expected start or
// end", each name in backquotes; a third field, points, makes it "expected one of start, end,
// points".
json::Error unknown_field(const ArgRecord& record, std::string_view key) {
  if (record.fields.empty()) {
    return {fmt::format("unknown field `{}`, there are no fields", key)};
  }
  return {fmt::format("unknown field `{}`, expected {}", key, field_names(record))};
}

json::Result<ArgValues::Value> read_field(const ArgField& field, const json::Value& value) {
  const std::string_view name = wanted_name(field.type);
  switch (field.type) {
    case FieldType::Text:
      if (!value.is_string()) {
        return std::unexpected(json::invalid_type(value, name));
      }
      return value.get<std::string>();
    case FieldType::Double:
      if (!value.is_number()) {
        return std::unexpected(json::invalid_type(value, name));
      }
      return value.get<double>();
    case FieldType::Float:
      if (!value.is_number()) {
        return std::unexpected(json::invalid_type(value, name));
      }
      return json::read_f32(value);
    // USize shares the 64-bit reading and the slot type of U64; the two differ in the name an
    // error shows.
    case FieldType::U64:
    case FieldType::USize:
      return json::detail::read_unsigned(value, std::numeric_limits<std::uint64_t>::max(), name);
  }
  return std::unexpected(json::invalid_type(value, name));
}

// The slots of the members' values; fails unless every required field is among them.
json::Result<ArgValues::Slots> read_members(const ArgRecord& record, const json::Members& members) {
  ArgValues::Slots slots(record.fields.size());
  for (const auto& [key, value] : members) {
    const auto field = std::ranges::find(record.fields, std::string_view(key), &ArgField::key);
    if (field == record.fields.end()) {
      return std::unexpected(unknown_field(record, key));
    }
    // Null for an optional field leaves its slot empty, like a missing key. For a required field
    // it goes on to read_field, so a required text given as null fails as a wrong type, not as
    // missing.
    if (value.is_null() && !field->required) {
      continue;
    }
    auto read = read_field(*field, value);
    if (!read) {
      return std::unexpected(std::move(read.error()));
    }
    slots[static_cast<std::size_t>(field - record.fields.begin())] = std::move(*read);
  }
  // Runs after the members, so an unknown key or a bad value is reported ahead of a missing field.
  for (std::size_t i = 0; i < record.fields.size(); ++i) {
    if (record.fields[i].required && !slots[i]) {
      return std::unexpected(json::missing_field(record.fields[i].key));
    }
  }
  return slots;
}

}  // namespace

// A key's position in the field list is also its index in values_, as read_members fills the slots
// in that order. A key outside the record has no slot, so callers must pass one of its names.
const std::optional<ArgValues::Value>& ArgValues::slot(std::string_view key) const {
  const auto field = std::ranges::find(record_->fields, key, &ArgField::key);
  return values_[static_cast<std::size_t>(field - record_->fields.begin())];
}

std::expected<ArgValues, ToolError> read_tool_args(const ArgRecord& record, const json::Value& args) {
  const auto invalid = [](std::string_view message) {
    return std::unexpected(ToolError{ToolErrorCode::InvalidArguments, fmt::format("Invalid arguments: {}", message)});
  };
  const json::Result<std::string> compact = json::to_text(args);
  if (!compact) {
    return invalid(compact.error().message);
  }
  // The size is that of the text written anew, so spacing in the call does not count. Exactly
  // 65536 bytes still pass.
  if (compact->size() > MAX_ARGS_BYTES) {
    return std::unexpected(
        ToolError{ToolErrorCode::TooLarge, fmt::format("The arguments are larger than {} bytes.", MAX_ARGS_BYTES)});
  }
  if (!args.is_null() && !args.is_object()) {
    return invalid(json::invalid_type(args, fmt::format("struct {}", record.name)).message);
  }
  const json::Members no_members;
  json::Result<ArgValues::Slots> slots = read_members(record, args.is_null() ? no_members : json::members_of(args));
  if (!slots) {
    return invalid(slots.error().message);
  }
  // The result keeps a pointer to record, which therefore has to outlive it.
  return ArgValues(record, std::move(*slots));
}

}  // namespace sound_app::ai
