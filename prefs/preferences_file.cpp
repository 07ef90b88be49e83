// The file forms of the preferences and their reader.

#include <array>
#include <string_view>

#include "base/json/json.h"
#include "prefs/preferences.h"

namespace shell::prefs {

namespace {

namespace json = base::json;
using json::Value;

// The position of a name is the numeric value of its enumerator, for writing and for reading
// alike, so a new enumerator needs its name at the matching place. OnLaunch::LastDocument is 1 and
// so becomes "last_document".
constexpr std::array<std::string_view, 3> kAppearanceNames = {"system", "light", "dark"};
constexpr std::array<std::string_view, 2> kOnLaunchNames = {"start_screen", "last_document"};
constexpr std::array<std::string_view, 5> kLoudnessNames = {"Streaming", "Podcast", "Broadcast", "BroadcastUs",
                                                            "Audiobook"};

// Uses the value as an index without a bounds check, so it must be below N.
template <class E, std::size_t N>
Value enum_value(E value, const std::array<std::string_view, N>& names) {
  return Value(std::string(names[static_cast<std::size_t>(value)]));
}

Value language_value(const std::optional<Language>& language) {
  return language ? Value(std::string(l10n::language_code(*language))) : Value(nullptr);
}

// Writes an entry for each slot, with null for an empty one, so that colours keep their positions.
// Pure red in the second slot alone gives null, [255, 0, 0] and four more nulls.
Value colours_value(const ColourSlots& slots) {
  Value colours = Value::array();
  for (const std::optional<Colour>& slot : slots) {
    colours.push_back(slot ? Value::array({(*slot)[0], (*slot)[1], (*slot)[2]}) : Value(nullptr));
  }
  return colours;
}

// Tests whether a key is present and not its value, so a key of 0 is written as the number 0 and
// stays distinct from null.
Value device_value(const std::optional<std::uint64_t>& key) { return key ? Value(*key) : Value(nullptr); }

// Writes the six members that both file forms share, so their names and value forms cannot drift
// apart.
void put_shell_head(Value& object, Appearance appearance, const std::optional<Language>& language,
                    OnLaunch on_launch, std::uint64_t recent_limit, bool check_updates, const ColourSlots& colours) {
  object["appearance"] = enum_value(appearance, kAppearanceNames);
  object["language"] = language_value(language);
  object["on_launch"] = enum_value(on_launch, kOnLaunchNames);
  object["recent_limit"] = recent_limit;
  object["check_updates"] = check_updates;
  object["recent_colors"] = colours_value(colours);
}

std::string pretty(const Value& object) {
  // Every text here is one of our own enumeration names or codes, so the dump cannot meet bad UTF-8.
  return object.dump(2);
}

// The returned reader refers to `names`, so the table must outlive it; the constant tables above
// do.
template <class E, std::size_t N>
json::FieldReader into_enum(E& destination, const std::array<std::string_view, N>& names) {
  return json::into(destination, [&names](const Value& value) { return json::read_unit_enum<E>(value, names); });
}

json::Result<std::optional<Language>> read_language(const Value& value) {
  if (value.is_null()) {
    // A success that holds no language, which is different from the error returned below for an
    // unknown code.
    return std::nullopt;
  }
  auto language = json::read_unit_enum<Language>(value, l10n::language_codes);
  if (!language) {
    return std::unexpected(std::move(language.error()));
  }
  return *language;
}

// Null reads as no chosen device, the counterpart of device_value. Anything else has to read as an
// unsigned 64-bit integer.
json::Result<std::optional<std::uint64_t>> read_device(const Value& value) {
  if (value.is_null()) {
    return std::nullopt;
  }
  auto key = json::read_integer<std::uint64_t>(value);
  if (!key) {
    return std::unexpected(std::move(key.error()));
  }
  return *key;
}

json::Result<std::optional<Colour>> read_colour(const Value& value) {
  if (value.is_null()) {
    return std::nullopt;
  }
  auto parts = json::read_sequence(value, json::read_integer<std::uint8_t>);
  if (!parts) {
    return std::unexpected(std::move(parts.error()));
  }
  // The length is checked before the parts are indexed: [10, 20] has two parts and is refused,
  // while [10, 20, 30] becomes a colour.
  if (parts->size() != 3) {
    return std::unexpected(json::invalid_length(parts->size(), "an array of length 3"));
  }
  return Colour{(*parts)[0], (*parts)[1], (*parts)[2]};
}

json::Result<ColourSlots> read_colours(const Value& value) {
  // One bad slot fails the whole list, so a colour list is taken completely or not at all.
  auto slots = json::read_sequence(value, read_colour);
  if (!slots) {
    return std::unexpected(std::move(slots.error()));
  }
  // The copy below has no bounds of its own. Seven slots would write past the end of the array,
  // and five would leave the last slot empty without an error.
  if (slots->size() != 6) {
    return std::unexpected(json::invalid_length(slots->size(), "an array of length 6"));
  }
  ColourSlots colours;
  std::ranges::copy(*slots, colours.begin());
  return colours;
}

}  // namespace

// Writes each field even at its default, unlike the shell settings form. The keys must match the
// names that from_json looks for, or a saved value would come back as its default.
std::string Preferences::file_text() const {
  Value object = Value::object();
  put_shell_head(object, appearance, language, on_launch, recent_limit, check_updates, recent_colors);
  // This form keeps the mode as a boolean; the shell settings form writes a "mode" name in its
  // place.
  object["advanced"] = advanced;
  object["welcomed"] = welcomed;
  object["reduce_motion"] = reduce_motion;
  object["show_guides"] = show_guides;
  object["output"] = device_value(output);
  object["input"] = device_value(input);
  object["sample_rate"] = sample_rate;
  object["stereo"] = stereo;
  object["loudness"] = enum_value(loudness, kLoudnessNames);
  object["snap"] = snap;
  object["ripple"] = ripple;
  object["loop_playback"] = loop_playback;
  object["backup_on_save"] = backup_on_save;
  object["spectrum"] = spectrum;
  object["metronome"] = metronome;
  object["tempo"] = tempo;
  object["beats_per_bar"] = beats_per_bar;
  object["count_in"] = count_in;
  object["monitor"] = monitor;
  return pretty(object);
}

// Settings at their defaults give just the six shared members; setting `welcomed` alone adds a
// seventh.
std::string ShellSettings::file_text() const {
  Value object = Value::object();
  put_shell_head(object, appearance, language, on_launch, recent_limit, check_updates, recent_colors);
  if (mode == Mode::Advanced) {
    object["mode"] = "advanced";
  }
  if (welcomed) {
    object["welcomed"] = true;
  }
  if (reduce_motion) {
    object["reduce_motion"] = true;
  }
  // The test is reversed here because true is the default, so it is the value false that must be
  // written.
  if (!show_guides) {
    object["show_guides"] = false;
  }
  return pretty(object);
}

// Works in three steps, each ending with its own error: parse the text, check the outer shape,
// read the fields. The fields are read into a local record, so a fault halfway returns the error
// and no partly filled record.
std::expected<Preferences, json::Error> Preferences::from_json(std::string_view text) {
  auto value = json::parse(text);
  if (!value) {
    return std::unexpected(std::move(value.error()));
  }
  if (!value->is_object() && !value->is_array()) {
    return std::unexpected(json::invalid_type(*value, "struct Preferences"));
  }
  // Starts with the defaults, which remain for fields that the text does not give. The object
  // {"tempo": 90} yields a tempo of 90 and twenty-four defaults.
  Preferences p;
  // The array form is matched by position, so these entries must stay in the order of the fields
  // in Preferences. The readers write straight into `p` when read runs, which is why `p` is
  // declared before them.
  auto read = json::RecordReader("Preferences")
                  .optional("appearance", into_enum(p.appearance, kAppearanceNames))
                  .optional("language", json::into(p.language, read_language))
                  .optional("on_launch", into_enum(p.on_launch, kOnLaunchNames))
                  .optional("recent_limit", json::into(p.recent_limit))
                  .optional("check_updates", json::into(p.check_updates))
                  .optional("recent_colors", json::into(p.recent_colors, read_colours))
                  .optional("advanced", json::into(p.advanced))
                  .optional("welcomed", json::into(p.welcomed))
                  .optional("reduce_motion", json::into(p.reduce_motion))
                  .optional("show_guides", json::into(p.show_guides))
                  .optional("output", json::into(p.output, read_device))
                  .optional("input", json::into(p.input, read_device))
                  .optional("sample_rate", json::into(p.sample_rate))
                  .optional("stereo", json::into(p.stereo))
                  .optional("loudness", into_enum(p.loudness, kLoudnessNames))
                  .optional("snap", json::into(p.snap))
                  .optional("ripple", json::into(p.ripple))
                  .optional("loop_playback", json::into(p.loop_playback))
                  .optional("backup_on_save", json::into(p.backup_on_save))
                  .optional("spectrum", json::into(p.spectrum))
                  .optional("metronome", json::into(p.metronome))
                  .optional("tempo", json::into(p.tempo))
                  .optional("beats_per_bar", json::into(p.beats_per_bar))
                  .optional("count_in", json::into(p.count_in))
                  .optional("monitor", json::into(p.monitor))
                  .read(*value);
  if (!read) {
    return std::unexpected(std::move(read.error()));
  }
  return p;
}

}  // namespace shell::prefs
