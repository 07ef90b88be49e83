/*
 * Holds the tools' arguments as constant tables and turns a table into a JSON Schema object. Each
 * ArgRecord is a name and a span over one of the static arrays, so records copy no fields and stay
 * valid for the whole run. tool_input_schema walks a record's fields in table order and has
 * property_of build the schema of each, which takes its type and format from the two name
 * functions. A change to a table therefore changes the announced schema directly.
 */
#include "ai_connect/tool_args.h"

#include <array>

namespace sound_app::ai {

namespace json = base::json;

namespace {

using enum FieldType;

constexpr std::array<ArgField, 2> kRangeFields = {{
    {"start", Double, false, "Start in seconds. Leave out (with end) for the selection, or the whole file without one."},
    {"end", Double, false, "End in seconds."},
}};

// An empty description makes property_of leave the key out, as for start and end here.
constexpr std::array<ArgField, 3> kPeaksFields = {{
    {"start", Double, false, ""},
    {"end", Double, false, ""},
    {"points", USize, false, "How many points of the level envelope to return, 1 to 400. Default 100."},
}};

constexpr std::array<ArgField, 2> kSelectFields = {{
    {"start", Double, true, "Start in seconds."},
    {"end", Double, true, "End in seconds; equal to start places the cursor."},
}};

// Only the effect itself is required. The limits of the amount differ by effect and stand in the
// description alone, since property_of writes no bounds for a Float.
constexpr std::array<ArgField, 6> kEffectFields = {{
    {"effect", Text, true,
     "gain, normalize, fade_in, fade_out, eq, noise_reduction, remove_hum, remove_clicks, compressor, limiter, "
     "de_esser, reverb, echo, pitch, speed, reverse, or any id from list_effects."},
    {"amount", Float, false,
     "gain: dB (-40 to 24); normalize: peak dB (-30 to 0); noise_reduction: dB of reduction (0 to 40); pitch: "
     "semitones (-12 to 12); speed: percent (25 to 400)."},
    {"preset", Text, false, "eq only: clear_voice, warm, bright, phone or low_cut."},
    {"start", Double, false, "File: start in seconds (leave out for the selection or the whole file)."},
    {"end", Double, false, ""},
    {"track", U64, false, "Session: the track id from list_tracks the effect goes on (live, the files stay unchanged)."},
}};

constexpr std::array<ArgField, 1> kLoudnessFields = {{
    {"target", Text, true, "podcast (-16 LUFS), streaming (-14), broadcast (-23), broadcast_us (-24) or audiobook (-19)."},
}};

constexpr std::array<ArgField, 3> kCutFields = {{
    {"start", Double, true, "Start in seconds."},
    {"end", Double, true, "End in seconds."},
    {"mode", Text, false,
     "\"delete\" removes the range and closes the gap (default); \"trim\" keeps only the range; \"silence\" makes "
     "it silent."},
}};

constexpr std::array<ArgField, 3> kMarkerFields = {{
    {"name", Text, true, ""},
    {"at", Double, false, "Where, in seconds. Default: the playhead."},
    {"length", Double, false, "A range marker's length in seconds. Default 0."},
}};

constexpr std::array<ArgField, 2> kExportFields = {{
    {"format", Text, false,
     "wav16, wav24, wav32f, flac16, flac24, aiff16, aiff24, opus96, opus160, mp3128, mp3192, mp3320 (when MP3 is "
     "installed) or aac256 (macOS)."},
    {"loudness", Text, false,
     "A loudness target to match on the way out: podcast, streaming, broadcast, broadcast_us or audiobook."},
}};

std::string_view type_name(FieldType type) {
  switch (type) {
    case Text:
      return "string";
    case Double:
    case Float:
      return "number";
    case U64:
    case USize:
      return "integer";
  }
  // Reached only by a value outside the enumerators. With no default case above, a compiler can
  // warn when a new FieldType is not handled.
  return "string";
}

// Keeps the distinction that the JSON type loses: Double and Float are both "number", U64 and
// USize both "integer". Text has no format, and the empty string tells property_of to omit it.
std::string_view format_name(FieldType type) {
  switch (type) {
    case Text:
      return "";
    case Double:
      return "double";
    case Float:
      return "float";
    case U64:
      return "uint64";
    case USize:
      return "uint";
  }
  return "";
}

// The optional "points" of kPeaksFields, for example, becomes type ["integer", "null"], format
// "uint", minimum 0, its description and default null.
json::Value property_of(const ArgField& field) {
  json::Value property = json::Value::object();
  json::Members& members = json::members_of(property);
  if (field.required) {
    members.emplace_back("type", type_name(field.type));
  } else {
    // An optional argument may be left out or sent as null. The null type is also what makes the
    // null default below valid under its own schema.
    members.emplace_back("type", json::Value::array({type_name(field.type), "null"}));
  }
  if (const std::string_view format = format_name(field.type); !format.empty()) {
    members.emplace_back("format", format);
  }
  if (field.type == U64 || field.type == USize) {
    // "integer" alone admits negative numbers, so the minimum is what tells a client that the
    // value is unsigned.
    members.emplace_back("minimum", 0);
  }
  if (!field.description.empty()) {
    members.emplace_back("description", field.description);
  }
  if (!field.required) {
    members.emplace_back("default", nullptr);
  }
  return property;
}

}  // namespace

// The extern declarations in the header give these constants external linkage; a const at
// namespace scope would otherwise be local to this source file.
const ArgRecord kNoArgs{"NoArgs", {}};
const ArgRecord kRangeArgs{"RangeArgs", kRangeFields};
const ArgRecord kPeaksArgs{"PeaksArgs", kPeaksFields};
const ArgRecord kSelectArgs{"SelectArgs", kSelectFields};
const ArgRecord kEffectArgs{"EffectArgs", kEffectFields};
const ArgRecord kLoudnessArgs{"LoudnessArgs", kLoudnessFields};
const ArgRecord kCutArgs{"CutArgs", kCutFields};
const ArgRecord kMarkerArgs{"MarkerArgs", kMarkerFields};
const ArgRecord kExportArgs{"ExportArgs", kExportFields};

json::Value tool_input_schema(const ArgRecord& record) {
  json::Value schema = json::Value::object();
  json::Members& members = json::members_of(schema);
  members.emplace_back("type", "object");
  members.emplace_back("additionalProperties", false);
  // A record without fields yields just the type and additionalProperties false, so the schema
  // admits only an empty object.
  if (record.fields.empty()) {
    return schema;
  }
  json::Value properties = json::Value::object();
  json::Value required = json::Value::array();
  for (const ArgField& field : record.fields) {
    json::members_of(properties).emplace_back(std::string(field.key), property_of(field));
    // The names follow table order: kCutArgs gives ["start", "end"]. kRangeArgs has none, so
    // "required" is left out altogether.
    if (field.required) {
      required.push_back(field.key);
    }
  }
  members.emplace_back("properties", std::move(properties));
  if (!required.empty()) {
    members.emplace_back("required", std::move(required));
  }
  return schema;
}

}  // namespace sound_app::ai
