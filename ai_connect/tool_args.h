#pragma once

// The argument records of the tools, as field lists: one list per record serves
// the JSON Schema that the bridge announces and the reader of a call's arguments.

#include <cstdint>
#include <span>
#include <string_view>

#include "base/json/value.h"

namespace sound_app::ai {

enum class FieldType : std::uint8_t { Text, Double, Float, U64, USize };

struct ArgField {
  std::string_view key;
  FieldType type;
  bool required;
  std::string_view description;  // "" when the field has none
};

struct ArgRecord {
  std::string_view name;  // the record's type name, as "EffectArgs"
  std::span<const ArgField> fields;
};

extern const ArgRecord kNoArgs;
extern const ArgRecord kRangeArgs;
extern const ArgRecord kPeaksArgs;
extern const ArgRecord kSelectArgs;
extern const ArgRecord kEffectArgs;
extern const ArgRecord kLoudnessArgs;
extern const ArgRecord kCutArgs;
extern const ArgRecord kMarkerArgs;
extern const ArgRecord kExportArgs;

// The record's JSON Schema (draft 2020-12), built anew on every call: `type`,
// `additionalProperties` false, then `properties` and `required` where the
// record has any.
base::json::Value tool_input_schema(const ArgRecord& record);

}  // namespace sound_app::ai
