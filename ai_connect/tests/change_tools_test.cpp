/*
 * Checks how a change tool's JSON arguments become a question for the user and a typed request,
 * without applying anything. plan_change_tool yields an error, a ChangeAsk that is ready to show,
 * or a MeasureThenAsk when the loudness of a session must be measured first. World wraps a fake
 * editor with one open document, and its helpers run a tool and unwrap the outcome a test expects.
 * Times go in as seconds and come out as frames at 48 kHz, so 1 second is 48,000.
 */
#include "ai_connect/change_tools.h"

#include <gtest/gtest.h>

#include <vector>

#include "ai_connect/tests/fake_tool_editor.h"
#include "base/json/parse.h"
#include "dsp/rack/rack_params.h"
#include "texts/lookup.h"
#include "texts/tests/language_guard.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using document::DocumentTab;

using FakeEditor = testing::FakeToolEditor;

// A 5-second single file at 48 kHz, or a session of one track with `inserts` effects.
DocumentTab file_tab(std::string name = "take.wav") {
  auto audio = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 1, 240'000));
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{audio, std::make_shared<const std::vector<session::Marker>>()}};
  DocumentTab tab = DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), std::move(name), {});
  // The id and revision are set to recognisable values so that a test can see them carried over
  // into the ask.
  tab.id = 9;
  tab.document_revision = 4;
  return tab;
}

DocumentTab session_tab(std::size_t inserts = 0) {
  session::Session s = session::Session::create(48000);
  session::Track track;
  track.id = 5;
  // The markup in the name is deliberate test data: the question must show the name unchanged.
  track.name = "<b>Host</b>";
  for (std::size_t i = 0; i < inserts; ++i) {
    track.inserts.push_back({session::Effect::with_defaults(session::EffectKind::Gain), true, {}});
  }
  s.tracks.push_back(track);
  document::Document doc{session::Json::object(), std::nullopt, std::move(s)};
  return DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "show", {});
}

// Holds one editor whose only tab is the active document. Tests may change the view, the playhead
// or the tab before planning.
struct World {
  FakeEditor editor;

  explicit World(DocumentTab tab) {
    editor.open.push_back(std::move(tab));
    editor.active = 0;
  }

  // Both the tool lookup and the parse result are dereferenced unchecked, so callers must pass an
  // existing tool name and valid JSON. Being const, it hands the planner a pointer to a const
  // editor.
  ChangeOutcome run(std::string_view tool, std::string_view args) const {
    return plan_change_tool(*find_tool(tool), *base::json::parse(args), &editor);
  }
  // Reports a refusal as a test failure and returns an empty ask, so the caller can go on.
  // Outcomes that measure first are read through run instead.
  ChangeAsk asked(std::string_view tool, std::string_view args) const {
    ChangeOutcome outcome = run(tool, args);
    if (const auto* error = std::get_if<ToolError>(&outcome)) {
      ADD_FAILURE() << tool << " " << args << ": " << error->message;
    }
    return std::holds_alternative<ChangeAsk>(outcome) ? std::get<ChangeAsk>(std::move(outcome)) : ChangeAsk{};
  }
  ToolError refused(std::string_view tool, std::string_view args) const {
    const ChangeOutcome outcome = run(tool, args);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. The fallback below covers the failing case.
    EXPECT_TRUE(std::holds_alternative<ToolError>(outcome)) << tool << " " << args;
    return std::holds_alternative<ToolError>(outcome) ? std::get<ToolError>(outcome) : ToolError{};
  }
};

// Only fixes the language. Each test builds its own World, because the document differs from test
// to test.
class ChangeTools : public ::testing::Test {
 protected:
  ChangeTools() { l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::en)); }
  l10n::testing::UiLanguageGuard language_;
};

TEST_F(ChangeTools, SelectRangeKeepsTheOrderGivenAndShowsItSorted) {
  const World world(file_tab());
  // 8 seconds would be frame 384,000 and is clamped to the file's 240,000; 2 seconds is frame
  // 96,000. The request keeps start after end, while the question shows the two in ascending
  // order.
  const ChangeAsk reversed = world.asked("select_range", R"({"start":8,"end":2})");
  EXPECT_EQ(reversed.question.text, "Select 0:02.000 to 0:05.000");  // 8 s lies past the end of 5 s
  EXPECT_EQ(reversed.question.document, "take.wav");
  EXPECT_FALSE(reversed.question.undoable);
  const auto& request = std::get<SelectRequest>(reversed.request);
  EXPECT_EQ(request.start, 240'000u);
  EXPECT_EQ(request.end, 96'000u);
  // The ask records which tab and which revision it was planned for.
  EXPECT_EQ(reversed.tab.id, 9u);
  EXPECT_EQ(reversed.tab.document_revision, 4u);

  // An empty range is valid for a selection, unlike for cut_range, which requires end to come
  // after start.
  const ChangeAsk cursor = world.asked("select_range", R"({"start":1.5,"end":1.5})");
  EXPECT_EQ(cursor.question.text, "Select 0:01.500 to 0:01.500");
  EXPECT_EQ(world.refused("select_range", R"({"start":-1,"end":1})").message, "Times are seconds from 0.");
}

TEST_F(ChangeTools, ApplyEffectOnAFile) {
  World world(file_tab());
  // With no range in the arguments and none set in the view, the effect covers the whole file;
  // with no amount, the gain is 3.
  const ChangeAsk gain = world.asked("apply_effect", R"({"effect":"gain"})");
  EXPECT_EQ(gain.question.text, "Apply Louder or quieter from 0:00.000 to 0:05.000");
  EXPECT_TRUE(gain.question.undoable);
  const auto& whole = std::get<FileEffectRequest>(gain.request);
  EXPECT_EQ(whole.item.values, std::vector<float>{3.0f});
  EXPECT_EQ(whole.label, "Louder or quieter");
  EXPECT_EQ(whole.start, 0u);
  EXPECT_EQ(whole.end, 240'000u);

  // With no start and end given, the range in the view is used, here seconds 1 to 2.
  world.editor.open[0].view.start = 48'000;
  world.editor.open[0].view.end = 96'000;
  const ChangeAsk selected = world.asked("apply_effect", R"({"effect":"speed","track":77})");  // track ignored
  const auto& speed = std::get<FileEffectRequest>(selected.request);
  EXPECT_EQ(speed.item.fx, dsp::RackEffectId::Speed);
  EXPECT_EQ(speed.item.values, std::vector<float>{100.0f});
  EXPECT_EQ(speed.start, 48'000u);
  EXPECT_EQ(speed.end, 96'000u);

  EXPECT_EQ(world.refused("apply_effect", R"({"effect":"eq","preset":"Warm"})").message,
            "preset is clear_voice, warm, bright, phone or low_cut.");
  EXPECT_EQ(world.refused("apply_effect", R"({"effect":"louder","start":9,"end":1})").message,
            "Unknown effect; call list_effects.");  // the effect before the range
  // A single bound is refused rather than completed from the view or the file.
  EXPECT_EQ(world.refused("apply_effect", R"({"effect":"gain","start":1})").message,
            "Give both start and end, or neither.");
}

TEST_F(ChangeTools, ApplyEffectOnASessionTrack) {
  const World world(session_tab());
  // A lone start is accepted here although it is refused on a file, because an effect on a track
  // is not limited to a range.
  const ChangeAsk put = world.asked("apply_effect", R"({"effect":"compressor","amount":-30,"track":5,"start":1})");
  EXPECT_EQ(put.question.text, "Put Even out volume on the track <b>Host</b>");
  const auto& request = std::get<TrackEffectRequest>(put.request);
  EXPECT_EQ(request.track, 5u);
  EXPECT_EQ(request.label, "Even out volume");
  EXPECT_EQ(request.effect.kind(), session::EffectKind::Compressor);

  // The last case has two mistakes, an unknown effect and an unknown track, and must report the
  // effect. This fixes the order of the checks.
  const struct {
    std::string_view args;
    ToolError error;
  } cases[] = {
      {R"({"effect":"gain"})", {ToolErrorCode::InvalidArguments, "In a session, name the track (from list_tracks)."}},
      {R"({"effect":"gain","track":6})", {ToolErrorCode::NotFound, "No track has that id; call list_tracks."}},
      {R"({"effect":"speed","track":5})",
       {ToolErrorCode::InvalidArguments, "This effect changes the length and cannot run live on a track."}},
      {R"({"effect":"nope","track":6})", {ToolErrorCode::InvalidArguments, "Unknown effect; call list_effects."}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(world.refused("apply_effect", c.args), c.error) << c.args;
  }
  // The limit is tested from both sides: 32 inserts leave no room for another, 31 still take one
  // more.
  const World full(session_tab(32));
  EXPECT_EQ(full.refused("apply_effect", R"({"effect":"gain","track":5})").message,
            "A track holds at most 32 effects and this one is full; remove one first.");
  EXPECT_TRUE(std::holds_alternative<ChangeAsk>(World(session_tab(31)).run("apply_effect", R"({"effect":"gain","track":5})")));
}

TEST_F(ChangeTools, MatchLoudnessOnAFileAndOnASession) {
  const ChangeAsk file = World(file_tab()).asked("match_loudness", R"({"target":"broadcast_us"})");
  EXPECT_EQ(file.question.text, "Match the loudness to US television: -24 LUFS");
  const auto& item = std::get<FileLoudnessRequest>(file.request).item;
  EXPECT_EQ(item.fx, dsp::RackEffectId::MatchLoudness);
  // The values are the target loudness and then the true peak limit.
  EXPECT_EQ(item.values, (std::vector<float>{-24.0f, -2.0f}));

  // A file can be asked about at once, but a session's gain depends on the loudness of its mix, so
  // planning returns one function to measure it and one to build the question from the result.
  ChangeOutcome later = World(session_tab()).run("match_loudness", R"({"target":"podcast"})");
  auto* measure = std::get_if<MeasureThenAsk>(&later);
  // Asserted because the pointer is dereferenced next.
  ASSERT_NE(measure, nullptr);
  // The test supplies the measured loudness itself: from -20 to the podcast target of -16 the gain
  // is 4 dB.
  const ChangeAsk session = measure->ask(-20.0);
  EXPECT_EQ(session.question.text, "Match the loudness to Podcast (Apple, Spotify): -16 LUFS");
  EXPECT_EQ(session.question.document, "show");
  const auto& request = std::get<SessionLoudnessRequest>(session.request);
  EXPECT_EQ(request.lufs, -16.0);
  EXPECT_EQ(request.true_peak_db, -1.0);
  EXPECT_EQ(request.gain_db, 4.0f);
  // A session without clips mixes to silence.
  EXPECT_EQ(measure->measure(),
            std::unexpected(ToolError{ToolErrorCode::InvalidArguments, "The mix is too quiet to measure."}));

  // Target names are matched with their case, so "Podcast" is not "podcast".
  EXPECT_EQ(World(file_tab()).refused("match_loudness", R"({"target":"Podcast"})").message,
            "target is podcast, streaming, broadcast, broadcast_us or audiobook.");
}

TEST_F(ChangeTools, CutRangeModes) {
  const World world(file_tab());
  // A missing mode and an explicit null both mean delete. In the last case the end of 9 seconds is
  // clamped to the file's 5, which the question shows.
  const struct {
    std::string_view args;
    std::string_view question;
    std::string_view mode;
    std::string_view step;
  } cases[] = {
      {R"({"start":1,"end":2})", "Delete 0:01.000 to 0:02.000 and close the gap", "delete", "Delete"},
      {R"({"start":1,"end":2,"mode":null})", "Delete 0:01.000 to 0:02.000 and close the gap", "delete", "Delete"},
      {R"({"start":1,"end":2,"mode":"trim"})", "Keep only 0:01.000 to 0:02.000", "trim", "Keep only the selection"},
      {R"({"start":1,"end":9,"mode":"silence"})", "Make 0:01.000 to 0:05.000 silent", "silence", "Make silent"},
  };
  for (const auto& c : cases) {
    const ChangeAsk cut = world.asked("cut_range", c.args);
    EXPECT_EQ(cut.question.text, c.question);
    const auto& request = std::get<CutRequest>(cut.request);
    EXPECT_EQ(request.mode, c.mode);
    EXPECT_EQ(request.step_label, c.step);
    EXPECT_EQ(request.start, 48'000u);
  }
  EXPECT_EQ(world.refused("cut_range", R"({"start":1,"end":2,"mode":"Trim"})").message,
            "mode is delete, trim or silence.");
  // Both the range and the mode are wrong here, and the range is reported, so it is checked first.
  EXPECT_EQ(world.refused("cut_range", R"({"start":3,"end":3,"mode":"Trim"})").message, "end must come after start.");
  EXPECT_EQ(World(session_tab()).refused("cut_range", R"({"start":1,"end":2})").message,
            "This works on a single file; the document in view is a multitrack session.");
}

TEST_F(ChangeTools, AddMarkerNamesAndPlaces) {
  World world(file_tab());
  // 123,456 frames at 48 kHz are exactly 2.572 seconds, the time shown in the question.
  world.editor.playhead = 123'456;
  // In a raw string the escapes reach the JSON parser, which turns them into a no-break space and
  // a tab. Both are trimmed from the name along with the plain space.
  const ChangeAsk at_playhead = world.asked("add_marker", R"({"name":" \u00a0Intro\t"})");
  EXPECT_EQ(at_playhead.question.text, "Add the marker “Intro” at 0:02.572");
  const auto& request = std::get<MarkerRequest>(at_playhead.request);
  EXPECT_EQ(request.name, "Intro");
  EXPECT_EQ(request.at, 123'456u);
  EXPECT_EQ(request.length, 0u);

  // Past the end but within a day stays; beyond a day lands on the day's end.
  const auto placed = std::get<MarkerRequest>(world.asked("add_marker", R"({"name":"a","at":600,"length":36000})").request);
  // Second 600 lies far beyond the 5-second file, yet it is kept: markers are limited to 86,400
  // seconds and not to the length of the audio.
  EXPECT_EQ(placed.at, 600u * 48'000);
  EXPECT_EQ(placed.length, 36'000u * 48'000);
  EXPECT_EQ(std::get<MarkerRequest>(world.asked("add_marker", R"({"name":"a","at":100000})").request).at,
            86'400u * 48'000);

  std::string long_name;
  for (int i = 0; i < 300; ++i) long_name += "é";
  const auto cut = std::get<MarkerRequest>(world.asked("add_marker", R"({"name":")" + long_name + R"("})").request);
  EXPECT_EQ(cut.name, long_name.substr(0, 400));  // 200 characters of two bytes

  // U+3000, the ideographic space, is trimmed too, so nothing is left of the name and it is
  // refused.
  EXPECT_EQ(world.refused("add_marker", R"({"name":" \u3000 "})").message, "Give the marker a name.");
  EXPECT_EQ(world.refused("add_marker", R"({"name":"a","length":-1})").message, "Times are seconds from 0.");
}

TEST_F(ChangeTools, ExportAsksForAPresetAndAnOptionalLoudness) {
  const World world(file_tab());
  // Without arguments the export falls back to wav24 and leaves the loudness alone.
  const ChangeAsk plain = world.asked("export_audio", "{}");
  EXPECT_EQ(plain.question.text, "Export as WAV 24 bit");
  EXPECT_FALSE(plain.question.undoable);
  const auto& wav = std::get<ExportRequest>(plain.request);
  EXPECT_EQ(wav.preset.id, "wav24");
  EXPECT_FALSE(wav.loudness.has_value());

  const ChangeAsk matched = World(session_tab()).asked("export_audio", R"({"format":"flac16","loudness":"podcast"})");
  const auto& flac = std::get<ExportRequest>(matched.request);
  EXPECT_EQ(flac.preset.id, "flac16");
  // The target name resolves to the same pair that match_loudness uses for podcast: -16 LUFS with
  // a peak of -1 dB.
  EXPECT_EQ(flac.loudness, (session::LoudnessTarget{-16.0, -1.0}));
  EXPECT_EQ(matched.question.document, "show");

  // Format ids are matched with their case, and an unknown loudness target gives the same message
  // as in match_loudness.
  const struct {
    std::string_view args;
    std::string_view message;
  } refusals[] = {
      {R"({"format":"WAV24"})", "That format is not available here; see the list in the tool's description."},
      {R"({"format":"mp3"})", "That format is not available here; see the list in the tool's description."},
      {R"({"loudness":"Podcast"})", "target is podcast, streaming, broadcast, broadcast_us or audiobook."},
  };
  for (const auto& r : refusals) {
    EXPECT_EQ(world.refused("export_audio", r.args).message, r.message) << r.args;
  }
  FakeEditor empty;
  EXPECT_EQ(std::get<ToolError>(plan_change_tool(*find_tool("export_audio"), *base::json::parse("{}"), &empty)).code,
            ToolErrorCode::NoDocument);
}

TEST_F(ChangeTools, QuestionsFollowTheLanguage) {
  // Runs after the fixture's constructor and so replaces English for this test only in its own
  // body.
  l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::de));
  const World world(file_tab());
  EXPECT_EQ(world.asked("select_range", R"({"start":0,"end":1})").question.text, "0:00.000 bis 0:01.000 auswählen");
  EXPECT_EQ(world.asked("add_marker", R"({"name":"x","at":1})").question.text, "Marke „x“ bei 0:01.000 setzen");
  // The label of the undo step is translated as well, while the mode in the arguments stays the
  // same in every language.
  EXPECT_EQ(std::get<CutRequest>(world.asked("cut_range", R"({"start":0,"end":1,"mode":"silence"})").request).step_label,
            "Stummschalten");
  EXPECT_EQ(world.asked("export_audio", R"({"format":"opus96"})").question.text, "Als Opus 96 kbps exportieren");
}

// Fixes the order of the general checks: the window first, even when arguments are missing, then
// the arguments, then the open document. With an empty editor, "{}" therefore reports the missing
// name and not the missing document.
TEST_F(ChangeTools, CommonRefusalsComeFirst) {
  EXPECT_EQ(std::get<ToolError>(plan_change_tool(*find_tool("cut_range"), *base::json::parse("{}"), nullptr)).message,
            "The app's window is not open.");
  FakeEditor empty;
  EXPECT_EQ(std::get<ToolError>(plan_change_tool(*find_tool("add_marker"), *base::json::parse(R"({"name":"a"})"), &empty)).code,
            ToolErrorCode::NoDocument);
  EXPECT_EQ(std::get<ToolError>(plan_change_tool(*find_tool("add_marker"), *base::json::parse(R"({})"), &empty)).message,
            "Invalid arguments: missing field `name`");
}

}  // namespace
}  // namespace sound_app::ai
