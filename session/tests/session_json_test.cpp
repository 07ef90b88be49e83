/*
 * Pins the JSON form of the session records, both the text they write and the exact message given
 * for input they refuse. Most checks take one path: a literal goes through a record's deserialize,
 * and the result is either the record serialized again or a string starting with "error: ". Small
 * reader functions give that path one signature, so a single table can run them side by side.
 * Results are compared as whole strings, so key order, number form and wording all count. Two
 * tests also build records in memory, to check defaults and switched-off ducking.
 */
#include <gtest/gtest.h>

#include "session/session.h"
#include "session/tests/json_test_support.h"

namespace sound_app::session {
namespace {

using testing::json_text;
using testing::parse_json;

// Suits records whose serialize hands back the value itself; Session and MediaRef return something
// that must be dereferenced first, so they have readers of their own.
template <class Record>
std::string read_record(std::string_view literal) {
  return testing::read_outcome(literal, Record::deserialize,
                               [](const Record& record) { return record.serialize(); });
}

std::string read_session(std::string_view literal) {
  return testing::read_outcome(literal, Session::deserialize,
                               [](const Session& session) { return *session.serialize(); });
}

// The strip written when no field of it was given: {}, [] and an object with only the unknown key
// "gain" all lead to it. Key order is part of the expected text, so a field added to the strip's
// output has to be added here in the same place.
constexpr std::string_view kDefaultStrip =
    R"({"volume_db":0.0,"pan":0.0,"pan_law":"ConstantPower","mute":false,"solo":false,)"
    R"("volume_automation":{"points":[]},"pan_automation":{"points":[]}})";

// The pieces meet with nothing added between them: before has to end with the key and its colon,
// such as "strip": or "master":, and after has to begin with the comma that follows the strip.
std::string with_strip(std::string_view before, std::string_view after) {
  return std::string(before) + std::string(kDefaultStrip) + std::string(after);
}

// The track literal holds just its three required keys, so everything else in its output is a
// default. No "crossfade" key appears, because EqualPower is left out on writing; the table has a
// row where Linear is written.
TEST(SessionJson, SmallestTrackAndClipWriteBackInFull) {
  EXPECT_EQ(
      read_record<Track>(R"({"id": 1, "name": "Dialogue", "channels": 1})"),
      with_strip(R"({"id":1,"name":"Dialogue","kind":"Other","channels":1,"clips":[],"strip":)",
                 R"(,"output":"Master","sends":[],"inserts":[],"ducking":null,"armed":false})"));
  EXPECT_EQ(
      read_record<Clip>(
          R"({"id": 7, "name": "Dialogue", "media": 2, "start": 0, "offset": 0, "length": 48000})"),
      R"({"id":7,"name":"Dialogue","media":2,"start":0,"offset":0,"length":48000,"gain_db":0.0,)"
      R"("fade_in":{"length":0,"shape":"EqualPower"},"fade_out":{"length":0,"shape":"EqualPower"},)"
      R"("stretch":1.0,"pitch_semitones":0.0,"muted":false})");
}

// The file has no place for an amount kept while ducking is off.
TEST(SessionJson, OnlyDuckingThatIsOnIsWritten) {
  // The on/off flag is set through a Track built in memory, because the JSON expresses it only by
  // whether the track's "ducking" key holds an object or null.
  const auto ducking_written = [](Ducking ducking) {
    Track track;
    track.ducking = ducking;
    return json_text(track.serialize().at("ducking"));
  };
  EXPECT_EQ(ducking_written({12.0f, true}), R"({"amount_db":12.0})");
  EXPECT_EQ(ducking_written({12.0f, false}), "null");
  // The object itself has no key for the flag. When a track reads one, as in the table row with
  // "ducking": [12], it counts as on and is written back as an object.
  EXPECT_EQ(read_record<Ducking>(R"({"amount_db": 7})"), R"({"amount_db":7.0})");
}

// Guards against the reader's defaults and the struct's member defaults drifting apart. The
// literal spells out start and offset as 0 while made leaves them alone, so the member defaults of
// these two must be 0 as well.
TEST(SessionJson, AClipReadWithoutOtherKeysEqualsOneMadeInMemory) {
  auto read = Clip::deserialize(
      parse_json(R"({"id": 7, "name": "a", "media": 2, "start": 0, "offset": 0, "length": 5})"));
  ASSERT_TRUE(read.has_value());
  Clip made;
  made.id = 7;
  made.name = "a";
  made.media = 2;
  made.length = 5;
  EXPECT_EQ(*read, made);
}

// Plain deserialize leaves next_id at 0 here; raising it above the ids in use is the work of
// Session::from_value, which gives 1 for this same text.
TEST(SessionJson, SessionOfOnlyARateWritesTheElevenKeys) {
  EXPECT_EQ(read_session(R"({"sample_rate": 48000})"),
            with_strip(R"({"sample_rate":48000,"tracks":[],"buses":[],"master":)",
                       R"(,"master_inserts":[],"media":[],"markers":[],"loop_span":null,)"
                       R"("punch":null,"loudness_target":null,"next_id":0})"));
}

// Every strip field has a default, so a short array is fine: [-6, 0.5] sets volume and pan and
// leaves the rest. The value 1e39 is too large for a 32-bit float; it is not refused on reading
// but comes back out as null.
std::string read_strip(std::string_view literal) { return read_record<Strip>(literal); }
// A variant without a value may be a bare string or an object holding null, and both are written
// as the string "Master". Bus carries a number and so needs the object form. An object must have
// exactly one key, and names are case-sensitive: "master" is refused.
std::string read_output(std::string_view literal) { return read_record<Output>(literal); }
// Length alone is enough; the shape falls back to EqualPower in object and array form alike. An
// unknown key is dropped, but a surplus array element is an error.
std::string read_fade(std::string_view literal) { return read_record<Fade>(literal); }
std::string read_ducking(std::string_view literal) { return read_record<Ducking>(literal); }
// Name and start are required, while length and note default to 0 and the empty string. ["Intro",
// 48000] therefore reads and ["Intro"] fails; the message names the full count of 4 elements, not
// the 2 that would have been enough.
std::string read_marker(std::string_view literal) { return read_record<Marker>(literal); }
std::string read_span(std::string_view literal) { return read_record<Span>(literal); }
std::string read_target(std::string_view literal) { return read_record<LoudnessTarget>(literal); }
// The points key is required even when the list is empty: {} is refused, {"points": []} is
// accepted. In array form the latter is [[]], the outer array being the record and the inner one
// its points.
std::string read_automation(std::string_view literal) { return read_record<Automation>(literal); }
// Unlike small records such as Marker, a track has to be an object; a bus and a session do too.
// Keys it does not know are kept and written after its own, nested values included. An explicit
// null is not the same as an absent key: "clips": null is an error, although leaving clips out
// gives an empty list.
std::string read_track(std::string_view literal) { return read_record<Track>(literal); }
std::string read_bus(std::string_view literal) { return read_record<Bus>(literal); }
// A hash of 63 or 65 digits gets the length message, while 64 characters with a "g", a blank or a
// "+" get the digit message. The hash comes out in lower case whichever case was read. The array
// form must reach at least the fingerprint, its fourth element.
std::string read_media(std::string_view literal) {
  return testing::read_outcome(literal, MediaRef::deserialize,
                               [](const MediaRef& ref) { return *ref.serialize(); });
}
// Works on a whole list, so each literal is an array of sends: in [[2, -3]] the inner array is one
// send with bus 2 and level -3. Both are required; pre_fader and automation have defaults.
std::string read_sends(std::string_view literal) {
  return testing::read_outcome(literal, Send::deserialize_list, Send::serialize_list);
}
// Automation lanes are keyed by number, but JSON keys are text. Only plain decimal digits pass, so
// "01", "-1", "1.0" and "1e1" are refused. Lanes are written in numeric order: keys given as 10,
// 2, 0 come out as 0, 2, 10, where text order would put 10 before 2.
std::string read_inserts(std::string_view literal) {
  return testing::read_outcome(literal, Insert::deserialize_list, Insert::serialize_list);
}
// Points keep the order and the duplicates they were read with: positions 9, 2, 9 come back as 9,
// 2, 9, not sorted or merged.
std::string read_points(std::string_view literal) {
  return testing::read_outcome(literal, AutoPoint::deserialize_list,
                               [](const std::vector<AutoPoint>& points) {
                                 Json array = Json::array();
                                 for (const AutoPoint& point : points)
                                   array.push_back(point.serialize());
                                 return array;
                               });
}

struct ReaderCase {
  std::string (*read)(std::string_view);
  // A view, not a copy. Rows built with fmt::format or media_with_hash point into temporaries,
  // which live until the end of the whole run_reader_cases call. Storing the rows in a named
  // vector first would leave those views dangling.
  std::string_view literal;
  std::string outcome;
};

// EXPECT keeps going after a mismatch, so one run reports every failing row, each with its
// literal.
void run_reader_cases(const std::vector<ReaderCase>& cases) {
  for (const ReaderCase& c : cases) EXPECT_EQ(c.read(c.literal), c.outcome) << c.literal;
}

// Lower case is the form in which hashes are written, so this serves as both input and expected
// output. The table cuts or extends it to get wrong lengths and characters.
constexpr std::string_view kHash =
    "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// Doubled braces are how fmt writes a literal brace. The hash goes in without JSON escaping, so it
// must not contain a quote or a backslash. The negative modified_ns shows that this field is
// signed.
std::string media_with_hash(std::string_view hash) {
  return fmt::format(
      R"({{"id": 1, "path": "/a.wav", "fingerprint": {{"size": 1, "modified_ns": -5, "hash": "{}"}}}})",
      hash);
}

// Number rows separate type from range. 48000.0 in an integer field is an invalid type even though
// its value is whole, and the message prints it as 48000; -1 and 4294967296, one past the largest
// u32, are invalid values.
TEST(SessionJson, ReaderTable) {
  const std::string strip = std::string(kDefaultStrip);
  run_reader_cases({
      // Session fields.
      {read_session, R"({"sample_rate": 48000.0})",
       "error: invalid type: floating point `48000`, expected u32"},
      {read_session, R"({"sample_rate": -1})", "error: invalid value: integer `-1`, expected u32"},
      {read_session, R"({"sample_rate": 4294967296})",
       "error: invalid value: integer `4294967296`, expected u32"},
      {read_session, R"({"tracks": [], "buses": []})", "error: missing field `sample_rate`"},
      {read_session, R"({"sample_rate": 1, "next_id": 1.5})",
       "error: invalid type: floating point `1.5`, expected u64"},
      {read_session, R"({"sample_rate": 1, "tracks": null})",
       "error: invalid type: null, expected a sequence"},
      {read_session, R"({"sample_rate": 1, "tracks": [[1, "a", 1]]})",
       "error: invalid type: sequence, expected struct Track"},
      {read_session, R"({"sample_rate": 1, "buses": [[1, "a"]]})",
       "error: invalid type: sequence, expected struct Bus"},
      {read_session, R"([48000])", "error: invalid type: sequence, expected struct Session"},
      // Markers.
      {read_marker, R"(["Intro", 48000])",
       R"({"name":"Intro","start":48000,"length":0,"note":""})"},
      {read_marker, R"([])", "error: invalid length 0, expected struct Marker with 4 elements"},
      {read_marker, R"(["Intro"])",
       "error: invalid length 1, expected struct Marker with 4 elements"},
      {read_marker, R"(["a", 1, 2, "n", 5])",
       "error: invalid length 5, expected fewer elements in array"},
      {read_marker, R"({"start": 1})", "error: missing field `name`"},
      {read_marker, R"({"name": "a", "start": 1, "colour": "red"})",
       R"({"name":"a","start":1,"length":0,"note":""})"},
      {read_marker, R"("a")", "error: invalid type: string \"a\", expected struct Marker"},
      // Spans and loudness targets.
      {read_span, R"({"start": 10})", "error: missing field `end`"},
      {read_span, R"({"end": 10})", "error: missing field `start`"},
      {read_span, R"([10, 20])", R"({"start":10,"end":20})"},
      {read_span, R"([10])", "error: invalid length 1, expected struct Span with 2 elements"},
      {read_span, R"([10, 20, 30])", "error: invalid length 3, expected fewer elements in array"},
      {read_target, R"({"lufs": -16, "true_peak_db": -1})",
       R"({"lufs":-16.0,"true_peak_db":-1.0})"},
      {read_target, R"([-16])",
       "error: invalid length 1, expected struct LoudnessTarget with 2 elements"},
      // Outputs.
      {read_output, R"("Master")", R"("Master")"},
      {read_output, R"({"Master": null})", R"("Master")"},
      {read_output, R"({"Bus": 3})", R"({"Bus":3})"},
      {read_output, R"("Bus")", "error: invalid type: unit variant, expected newtype variant"},
      {read_output, R"({"Bus": null})", "error: invalid type: null, expected u64"},
      {read_output, R"({"Master": 1})", "error: invalid type: integer `1`, expected unit"},
      {read_output, R"({})", "error: invalid value: map, expected map with a single key"},
      {read_output, R"({"Master": null, "Bus": 3})",
       "error: invalid value: map, expected map with a single key"},
      {read_output, R"(3)", "error: invalid type: integer `3`, expected string or map"},
      {read_output, R"("master")",
       "error: unknown variant `master`, expected one of `Master`, `Bus`"},
      // Tracks.
      {read_track, R"({"id": 1, "name": "a", "channels": 1, "kind": "music"})",
       "error: unknown variant `music`, expected one of `Dialogue`, `Music`, `Effects`, "
       "`Ambience`, "
       "`Other`"},
      {read_track, R"({"name": "a", "channels": 1})", "error: missing field `id`"},
      {read_track, R"({"id": 1, "channels": 1})", "error: missing field `name`"},
      {read_track, R"({"id": 1, "name": "a"})", "error: missing field `channels`"},
      {read_track, R"({"id": 3.0, "name": "a", "channels": 1})",
       "error: invalid type: floating point `3`, expected u64"},
      {read_track, R"({"id": -1, "name": "a", "channels": 1})",
       "error: invalid value: integer `-1`, expected u64"},
      {read_track, R"({"id": 1, "name": 5, "channels": 1})",
       "error: invalid type: integer `5`, expected a string"},
      {read_track, R"({"id": 1, "name": "a", "channels": 1, "clips": null})",
       "error: invalid type: null, expected a sequence"},
      {read_track, R"({"id": 1, "name": "a", "channels": 1, "clips": [3]})",
       "error: invalid type: integer `3`, expected struct Clip"},
      {read_track, R"({"id": 1, "name": "a", "channels": 1, "ducking": "x"})",
       "error: invalid type: string \"x\", expected struct Ducking"},
      {read_track, R"({"id": 1, "name": "a", "channels": 1, "armed": 1})",
       "error: invalid type: integer `1`, expected a boolean"},
      {read_track,
       R"({"id": 1, "name": "a", "channels": 2, "crossfade": "Linear", "ducking": [12]})",
       with_strip(R"({"id":1,"name":"a","kind":"Other","channels":2,"clips":[],"strip":)",
                  R"(,"output":"Master","sends":[],"inserts":[],"ducking":{"amount_db":12.0},)"
                  R"("armed":false,"crossfade":"Linear"})")},
      {read_track,
       R"({"id": 1, "name": "a", "channels": 1, "crossfade": "EqualPower", "x": [1, {"y": null}]})",
       with_strip(R"({"id":1,"name":"a","kind":"Other","channels":1,"clips":[],"strip":)",
                  R"(,"output":"Master","sends":[],"inserts":[],"ducking":null,"armed":false,)"
                  R"("x":[1,{"y":null}]})")},
      {read_bus, R"({"name": "a"})", "error: missing field `id`"},
      {read_bus, R"({"id": 4, "name": "a", "colour": 1})",
       with_strip(R"({"id":4,"name":"a","strip":)",
                  R"(,"output":"Master","sends":[],"inserts":[],"colour":1})")},
      // Fades and ducking.
      {read_fade, R"({"length": 480})", R"({"length":480,"shape":"EqualPower"})"},
      {read_fade, R"([480])", R"({"length":480,"shape":"EqualPower"})"},
      {read_fade, R"({"length": 480, "shape": "Linear", "curve": 1})",
       R"({"length":480,"shape":"Linear"})"},
      {read_fade, R"([480, "Linear", 1])",
       "error: invalid length 3, expected fewer elements in array"},
      {read_fade, R"([])", "error: invalid length 0, expected struct Fade with 2 elements"},
      {read_fade, R"(null)", "error: invalid type: null, expected struct Fade"},
      {read_ducking, R"({"amount_db": 12})", R"({"amount_db":12.0})"},
      {read_ducking, R"([])", "error: invalid length 0, expected struct Ducking with 1 element"},
      {read_ducking, R"([1, 2])", "error: invalid length 2, expected fewer elements in array"},
      {read_ducking, R"({"amount_db": "x"})", "error: invalid type: string \"x\", expected f32"},
      // Strips, sends, inserts and lanes.
      {read_strip, R"({})", strip},
      {read_strip, R"([])", strip},
      {read_strip, R"({"gain": 3})", strip},
      {read_strip, R"([-6, 0.5])",
       R"({"volume_db":-6.0,"pan":0.5,"pan_law":"ConstantPower","mute":false,"solo":false,)"
       R"("volume_automation":{"points":[]},"pan_automation":{"points":[]}})"},
      {read_strip, R"([0, 0, "Linear", false, false, {"points": []}, {"points": []}, 1])",
       "error: invalid length 8, expected fewer elements in array"},
      {read_strip, R"({"pan_law": {"Balance": null}})",
       R"({"volume_db":0.0,"pan":0.0,"pan_law":"Balance","mute":false,"solo":false,)"
       R"("volume_automation":{"points":[]},"pan_automation":{"points":[]}})"},
      {read_strip, R"({"pan_law": {"Balance": {}}})", "error: invalid type: map, expected unit"},
      {read_strip, R"({"volume_db": 1e39})",
       R"({"volume_db":null,"pan":0.0,"pan_law":"ConstantPower","mute":false,"solo":false,)"
       R"("volume_automation":{"points":[]},"pan_automation":{"points":[]}})"},
      {read_sends, R"([{"bus": 2}])", "error: missing field `level_db`"},
      {read_sends, R"([[2, -3]])",
       R"([{"bus":2,"level_db":-3.0,"pre_fader":false,"automation":{"points":[]}}])"},
      {read_sends, R"([[2]])", "error: invalid length 1, expected struct Send with 4 elements"},
      {read_inserts, R"([{"effect": {"effect": "gain"}}])",
       R"([{"effect":{"effect":"gain","db":0.0},"enabled":true,"automation":{}}])"},
      {read_inserts, R"([{"enabled": true}])", "error: missing field `effect`"},
      {read_inserts, R"([{"effect": ["gain"], "automation": []}])",
       "error: invalid type: sequence, expected a map"},
      {read_inserts, R"([[["gain", -6], false]])",
       R"([{"effect":{"effect":"gain","db":-6.0},"enabled":false,"automation":{}}])"},
      {read_inserts, R"([[]])", "error: invalid length 0, expected struct Insert with 3 elements"},
      {read_inserts,
       R"([{"effect": ["gain"], "automation": {"10": {"points": []}, "2": {"points": [[5, 1]]}, "0": [[]]}}])",
       R"([{"effect":{"effect":"gain","db":0.0},"enabled":true,"automation":{"0":{"points":[]},)"
       R"("2":{"points":[{"at":5,"value":1.0,"curve":"Linear"}]},"10":{"points":[]}}}])"},
      {read_inserts, R"([{"effect": ["gain"], "automation": {"01": {"points": []}}}])",
       "error: invalid value: string \"01\", expected a parameter number in plain decimal digits"},
      {read_inserts, R"([{"effect": ["gain"], "automation": {"-1": {"points": []}}}])",
       "error: invalid value: string \"-1\", expected a parameter number in plain decimal digits"},
      {read_inserts, R"([{"effect": ["gain"], "automation": {"1.0": {"points": []}}}])",
       "error: invalid value: string \"1.0\", expected a parameter number in plain decimal digits"},
      {read_inserts, R"([{"effect": ["gain"], "automation": {"1e1": {"points": []}}}])",
       "error: invalid value: string \"1e1\", expected a parameter number in plain decimal digits"},
      {read_inserts, R"([{"effect": ["gain"], "automation": {" 1": {"points": []}}}])",
       "error: invalid value: string \" 1\", expected a parameter number in plain decimal digits"},
      {read_automation, R"({})", "error: missing field `points`"},
      {read_automation, R"([])",
       "error: invalid length 0, expected struct Automation with 1 element"},
      {read_automation, R"({"points": []})", R"({"points":[]})"},
      {read_points, R"([{"at": 5, "value": 3}])", R"([{"at":5,"value":3.0,"curve":"Linear"}])"},
      {read_points, R"([{"at": 9, "value": 1, "curve": "Hold"}, [2, 0.5, "Smooth"], [9, 2]])",
       R"([{"at":9,"value":1.0,"curve":"Hold"},{"at":2,"value":0.5,"curve":"Smooth"},)"
       R"({"at":9,"value":2.0,"curve":"Linear"}])"},
      {read_points, R"([{"at": 5, "value": 3, "curve": "hold"}])",
       "error: unknown variant `hold`, expected one of `Linear`, `Hold`, `Smooth`"},
      {read_points, R"([{"at": -1, "value": 3}])",
       "error: invalid value: integer `-1`, expected u64"},
      {read_points, R"([{"at": 1.5, "value": 3}])",
       "error: invalid type: floating point `1.5`, expected u64"},
      {read_points, R"([[1]])",
       "error: invalid length 1, expected struct AutoPoint with 3 elements"},
      // Media references.
      {read_media, media_with_hash(kHash),
       fmt::format(R"({{"id":1,"path":"/a.wav","relative":null,"fingerprint":{{"size":1,)"
                   R"("modified_ns":-5,"hash":"{}"}},"sample_rate":0,"channels":0,"frames":0}})",
                   kHash)},
      {read_media,
       media_with_hash("00112233445566778899AABBCCDDEEFF00112233445566778899AABBCCDDEEFF"),
       fmt::format(R"({{"id":1,"path":"/a.wav","relative":null,"fingerprint":{{"size":1,)"
                   R"("modified_ns":-5,"hash":"{}"}},"sample_rate":0,"channels":0,"frames":0}})",
                   kHash)},
      {read_media, media_with_hash(kHash.substr(1)), "error: hash must be 64 hex digits"},
      {read_media, media_with_hash(std::string(kHash) + "0"), "error: hash must be 64 hex digits"},
      {read_media, media_with_hash("\u00e9" + std::string(kHash.substr(2))),
       "error: hash must be 64 hex digits"},
      {read_media, media_with_hash("g" + std::string(kHash.substr(1))),
       "error: invalid digit found in string"},
      {read_media, media_with_hash(" " + std::string(kHash.substr(1))),
       "error: invalid digit found in string"},
      {read_media, media_with_hash("+" + std::string(kHash.substr(1))),
       "error: invalid digit found in string"},
      {read_media, R"({"id": 1, "path": "/a.wav"})", "error: missing field `fingerprint`"},
      {read_media, R"({"path": "/a.wav"})", "error: missing field `id`"},
      {read_media, R"([1, "/a.wav", null])",
       "error: invalid length 3, expected struct MediaRef with 7 elements"},
      {read_media, fmt::format(R"([1, "/a.wav", "b/a.wav", [1, 2, "{}"], 48000, 2, 9])", kHash),
       fmt::format(R"({{"id":1,"path":"/a.wav","relative":"b/a.wav","fingerprint":{{"size":1,)"
                   R"("modified_ns":2,"hash":"{}"}},"sample_rate":48000,"channels":2,"frames":9}})",
                   kHash)},
      {read_media, fmt::format(R"([1, "/a.wav", null, [1, 2, "{}"], 0, 0, 0, 0])", kHash),
       "error: invalid length 8, expected fewer elements in array"},
      {read_media, fmt::format(R"([1, "/a.wav", null, [1, 2]])", kHash),
       "error: invalid length 2, expected struct Fingerprint with 3 elements"},
      {read_media, R"([1, "/a.wav", null, {"size": 1, "hash": "x"}])",
       "error: hash must be 64 hex digits"},
      {read_media, R"([1, "/a.wav", null, {"size": 1}])", "error: missing field `modified_ns`"},
      {read_media, R"([1, "/a.wav", null, 5])",
       "error: invalid type: integer `5`, expected struct Fingerprint"},
      {read_media, R"(5)", "error: invalid type: integer `5`, expected struct MediaRef"},
  });
}

}  // namespace
}  // namespace sound_app::session
