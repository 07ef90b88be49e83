/*
 * Pins the tool table and the JSON schemas of its argument records. The first two tests check the
 * rows in their order, and that a lookup returns the table's own row for an exact name and null
 * otherwise. The other two compare each record's schema with a stored text and check that a schema
 * handed out is independent of later ones. Expected values are written out, not computed, so a
 * changed name, title or description has to be changed here too.
 */
#include "ai_connect/tools.h"

#include <gtest/gtest.h>

#include <string>

namespace sound_app::ai {
namespace {

// Order counts: row i of the table is compared with row i of this list, so swapping two tools
// fails even when both rows are otherwise right.
TEST(Tools, TableRowsInOrder) {
  const struct {
    std::string_view name;
    std::string_view title;
    ToolKind kind;
    std::string_view record;
  } rows[] = {
      {"app_status", "App status", ToolKind::Query, "NoArgs"},
      {"list_tracks", "List tracks", ToolKind::Query, "NoArgs"},
      {"list_clips", "List clips", ToolKind::Query, "NoArgs"},
      {"list_markers", "List markers", ToolKind::Query, "NoArgs"},
      {"list_effects", "List effects", ToolKind::Query, "NoArgs"},
      {"get_loudness", "Get loudness", ToolKind::Query, "RangeArgs"},
      {"get_peaks", "Get peaks", ToolKind::Query, "PeaksArgs"},
      {"select_range", "Select a range", ToolKind::Change, "SelectArgs"},
      {"apply_effect", "Apply an effect", ToolKind::Change, "EffectArgs"},
      {"match_loudness", "Match loudness", ToolKind::Change, "LoudnessArgs"},
      {"cut_range", "Cut, trim or silence a range", ToolKind::Change, "CutArgs"},
      {"add_marker", "Add a marker", ToolKind::Change, "MarkerArgs"},
      {"export_audio", "Export audio", ToolKind::Export, "ExportArgs"},
  };
  // Has to stop the test, unlike the EXPECT checks below: with more tools than rows, the loop
  // would read past the end of rows.
  ASSERT_EQ(TOOLS.size(), std::size(rows));
  for (std::size_t i = 0; i < TOOLS.size(); ++i) {
    EXPECT_EQ(TOOLS[i].name, rows[i].name);
    EXPECT_EQ(TOOLS[i].title, rows[i].title);
    EXPECT_EQ(TOOLS[i].kind, rows[i].kind);
    EXPECT_EQ(TOOLS[i].args->name, rows[i].record);
    // The longest name, match_loudness, has exactly 14 characters.
    EXPECT_LE(TOOLS[i].name.size(), 14u);
    // Compares addresses, not contents: the lookup has to return the element of TOOLS itself. Two
    // rows with one name would fail too, as one address cannot equal both.
    EXPECT_EQ(find_tool(rows[i].name), &TOOLS[i]);
  }
  // Fixes the number behind this kind, so that renumbering the kinds shows up here.
  EXPECT_EQ(static_cast<std::uint64_t>(ToolKind::Export), 3u);
}

TEST(Tools, LookupIsExact) {
  // Wrong case, a space after or before, the empty name, one letter short and one too many: a
  // lookup that trims, ignores case or matches by prefix would find a row for one of these.
  for (const std::string_view name : {"App_status", "app_status ", " app_status", "", "app_statu", "app_statuss"}) {
    EXPECT_EQ(find_tool(name), nullptr) << name;
  }
}

// The dumped text is compared byte by byte, so the order of the keys counts as well as their
// values. An argument that may be left out has "null" among its types and a null default; one that
// must be given has a plain type and is listed in "required".
TEST(Tools, SchemasMatchTheirGoldenTexts) {
  const struct {
    const ArgRecord* record;
    std::string text;
  } cases[] = {
      {&kNoArgs, R"({"type":"object","additionalProperties":false})"},
      {&kRangeArgs,
       R"({"type":"object","additionalProperties":false,"properties":{"start":{"type":["number","null"],"format":"double","description":"Start in seconds. Leave out (with end) for the selection, or the whole file without one.","default":null},"end":{"type":["number","null"],"format":"double","description":"End in seconds.","default":null}}})"},
      {&kPeaksArgs,
       R"({"type":"object","additionalProperties":false,"properties":{"start":{"type":["number","null"],"format":"double","default":null},"end":{"type":["number","null"],"format":"double","default":null},"points":{"type":["integer","null"],"format":"uint","minimum":0,"description":"How many points of the level envelope to return, 1 to 400. Default 100.","default":null}}})"},
      {&kSelectArgs,
       R"({"type":"object","additionalProperties":false,"properties":{"start":{"type":"number","format":"double","description":"Start in seconds."},"end":{"type":"number","format":"double","description":"End in seconds; equal to start places the cursor."}},"required":["start","end"]})"},
      {&kEffectArgs,
       R"({"type":"object","additionalProperties":false,"properties":{"effect":{"type":"string","description":"gain, normalize, fade_in, fade_out, eq, noise_reduction, remove_hum, remove_clicks, compressor, limiter, de_esser, reverb, echo, pitch, speed, reverse, or any id from list_effects."},"amount":{"type":["number","null"],"format":"float","description":"gain: dB (-40 to 24); normalize: peak dB (-30 to 0); noise_reduction: dB of reduction (0 to 40); pitch: semitones (-12 to 12); speed: percent (25 to 400).","default":null},"preset":{"type":["string","null"],"description":"eq only: clear_voice, warm, bright, phone or low_cut.","default":null},"start":{"type":["number","null"],"format":"double","description":"File: start in seconds (leave out for the selection or the whole file).","default":null},"end":{"type":["number","null"],"format":"double","default":null},"track":{"type":["integer","null"],"format":"uint64","minimum":0,"description":"Session: the track id from list_tracks the effect goes on (live, the files stay unchanged).","default":null}},"required":["effect"]})"},
      {&kLoudnessArgs,
       R"({"type":"object","additionalProperties":false,"properties":{"target":{"type":"string","description":"podcast (-16 LUFS), streaming (-14), broadcast (-23), broadcast_us (-24) or audiobook (-19)."}},"required":["target"]})"},
      {&kCutArgs,
       R"({"type":"object","additionalProperties":false,"properties":{"start":{"type":"number","format":"double","description":"Start in seconds."},"end":{"type":"number","format":"double","description":"End in seconds."},"mode":{"type":["string","null"],"description":"\"delete\" removes the range and closes the gap (default); \"trim\" keeps only the range; \"silence\" makes it silent.","default":null}},"required":["start","end"]})"},
      {&kMarkerArgs,
       R"({"type":"object","additionalProperties":false,"properties":{"name":{"type":"string"},"at":{"type":["number","null"],"format":"double","description":"Where, in seconds. Default: the playhead.","default":null},"length":{"type":["number","null"],"format":"double","description":"A range marker's length in seconds. Default 0.","default":null}},"required":["name"]})"},
      {&kExportArgs,
       R"({"type":"object","additionalProperties":false,"properties":{"format":{"type":["string","null"],"description":"wav16, wav24, wav32f, flac16, flac24, aiff16, aiff24, opus96, opus160, mp3128, mp3192, mp3320 (when MP3 is installed) or aac256 (macOS).","default":null},"loudness":{"type":["string","null"],"description":"A loudness target to match on the way out: podcast, streaming, broadcast, broadcast_us or audiobook.","default":null}}})"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tool_input_schema(*c.record).dump(), c.text) << c.record->name;
  }
}

TEST(Tools, SchemaIsBuiltAnewEachCall) {
  // Row 8 is apply_effect, whose record has the "effect" property that is changed below.
  base::json::Value first = TOOLS[8].input_schema();
  first["properties"]["effect"]["description"] = "changed";
  // The second call must not show the changed description, as it would if both calls handed out
  // the same shared contents.
  EXPECT_NE(TOOLS[8].input_schema(), first);
}

}  // namespace
}  // namespace sound_app::ai
