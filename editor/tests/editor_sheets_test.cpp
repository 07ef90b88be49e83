// The sheets on the real editor: its openers, Cancel, and what each sheet's OK does end to end.
// A row whose editor operation is not built yet is skipped, naming that operation.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

#include "base/fill_placeholders.h"
#include "base/testing/captured_log.h"
#include "base/testing/temp_folder.h"
#include "dsp/rack/presets.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/sheet_window.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"
#include "prefs/preferences_saver.h"
#include "ui/kit/layers.h"
#include "ui/test/input.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// Gives every test its own editor, data folder and captured log. Tests open a sheet through
// `on_editor`, work its controls by id with `click`, `click_segment` and `slide_to`, and read the
// result back from the frame, the tabs or the log.
class EditorSheets : public ::testing::Test {
 protected:
  std::size_t open_sheets() { return ui::kit::open_sheet_count(f.h.window()); }
  template <typename Body>
  void on_editor(Body body) {
    f.run([&](Editor& e, EditorContext& cx) { body(e, cx); });
  }
  void click(std::string_view id) { sheets::testing::click_last(f.h, id); }
  // Installs preferences as the app's host does, saved into the data folder.
  void install_preferences(shell::prefs::Preferences preferences) {
    // The sink writes into `data_folder`, so a test can compare the preferences file before and
    // after a sheet has been used.
    shell::prefs::install_preferences_saver(f.h.app(),
                                            shell::prefs::preferences_file_sink(data_folder.path(), false));
    f.h.app().update([&](ui::App& app) {
      app.set_global(shell::prefs::PreferencesGlobal{shell::prefs::share(std::move(preferences))});
    });
  }
  // Whether the row reached an operation that is not part of this build yet.
  bool pending(std::string_view operation) const {
    // The whole captured line must match, level prefix included. If the wording logged by the
    // editor changes, this returns false and the row runs on into its expectations instead of
    // being skipped.
    const std::string line = fmt::format("[DEBUG sound_app::editor] {} is not part of this build yet", operation);
    return std::ranges::find(log.lines, line) != log.lines.end();
  }
  // Empty when no segment is found checked, and an empty optional equals no index, so a missing
  // control fails the comparison instead of passing as segment 0.
  std::optional<std::size_t> selected(std::string_view control) {
    return sheets::testing::checked_segment(f.h.window(), control);
  }

  // Clicks the segment `index` of a segmented control.
  void click_segment(std::string_view control, std::size_t index) {
    // The leading slash keeps a control whose name merely ends the same way from matching:
    // "/new-rate/3" does not match a path ending in "/my-new-rate/3".
    const std::string tail = "/" + std::string(control) + "/" + std::to_string(index);
    for (const ui::FrameNode& node : f.h.window().frame()->nodes()) {
      if (!node.path.ends_with(tail)) continue;
      // The point is taken from the node before the clicks, and the function returns right after
      // settling, because the clicks may draw a new frame and the loop must not go on over the old
      // one.
      const ui::Point at = sheets::testing::centre_of(node.bounds);
      ui::test::mouse_down(f.h, at);
      ui::test::mouse_up(f.h, at);
      f.settle();
      return;
    }
    // This marks the test as failed but does not end it, so the caller's next steps still run and
    // may report failures that follow from this one.
    ADD_FAILURE() << "no segment " << tail;
  }
  // Presses the slider's rail where it shows `value` of min..max.
  void slide_to(std::string_view slider, double value, double min, double max) {
    // `min` and `max` must be the slider's own range, since the press lands at the value's share
    // of the rail. For 6 in 1..16 that is (6 - 1) / 15, a third of the way along. The assertion
    // below leaves only this helper, not the calling test.
    const ui::Bounds rail = f.h.bounds(fmt::format("slider-{}.rail", slider));
    ASSERT_GT(rail.size.width, 0) << slider;
    const float x = rail.origin.x + static_cast<float>((value - min) / (max - min)) * rail.size.width;
    const ui::Point at{x, rail.origin.y + rail.size.height / 2};
    ui::test::mouse_down(f.h, at);
    ui::test::mouse_up(f.h, at);
    f.settle();
  }
  const l10n::EditorTexts& texts() const { return l10n::texts<l10n::EditorTexts>(); }

  EditorFixture f;
  base::testing::TempFolder data_folder;
  // Debug level is needed because the line that `pending` looks for is logged at that level; a
  // higher threshold would drop it and no row would ever be skipped.
  base::testing::CapturedLog log{base::log::Level::Debug};
};

// Builds a tab holding 4410 silent frames at `rate`, with one marker at the start and one of 441
// frames at frame 2205. The document becomes the head of a new history, so the tab starts with a
// single step.
document::DocumentTab stereo_file(std::uint32_t rate, std::size_t channels = 2) {
  document::DocumentTab tab = file_tab(4410, "a.wav", false, std::nullopt, rate);
  document::Document doc = tab.document();
  auto& file = std::get<document::SoundFile>(doc.body);
  // The buffer is replaced whole so that `channels` can be chosen; the three-channel case of the
  // convert sheet depends on this.
  file.audio = std::make_shared<dsp::AudioBuffer>(dsp::AudioBuffer::silent(rate, channels, 4410));
  // The marker list sits behind a pointer to const, so it is exchanged for a new list and never
  // changed in place.
  file.markers = std::make_shared<const std::vector<session::Marker>>(
      std::vector<session::Marker>{{"Verse", 0, 0, {}}, {"Chorus", 2205, 441, {}}});
  return document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "a.wav", {});
}

// A session of one track holding one clip (id `clip`), stretched 1.5 times and 3 semitones down.
document::DocumentTab session_with_clip(std::uint64_t& clip) {
  document::DocumentTab tab = session_tab(1);
  document::Document doc = tab.document();
  auto& s = std::get<session::Session>(doc.body);
  // This is a copy of the track. The clip reaches the session only through `tracks.set` below;
  // without that call the session would stay empty.
  session::Track track = s.tracks[0];
  session::Clip made;
  // The id comes from the session itself and goes out through `clip`, so that a test can select
  // this very clip.
  made.id = *s.take_next_id();
  made.length = 100;
  // The clip time test looks for these values in the sheet: 150 on the length slider and -3 st on
  // the pitch slider.
  made.stretch = 1.5;
  made.pitch_semitones = -3;
  clip = made.id;
  track.clips.push_back(made);
  s.tracks.set(0, track);
  return document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::session(), "s.zsound",
                                         {});
}

// The expected indices follow the order of the segments: in "new-rate" 1 is 44.1 kHz, 2 is 48 kHz
// and 3 is 96 kHz, and in "new-channels" 0 is mono and 1 is stereo.
TEST_F(EditorSheets, NewFileOpensAtTheRememberedChoiceWithOrWithoutADocument) {
  on_editor([](Editor& e, EditorContext& cx) { e.open_new_file_sheet(cx); });
  EXPECT_EQ(open_sheets(), 1u);
  EXPECT_EQ(selected("new-rate"), 2u) << "48 kHz without preferences";
  EXPECT_EQ(selected("new-channels"), 1u) << "stereo without preferences";
  click("sheet-cancel");

  shell::prefs::Preferences remembered;
  // Both values differ from what the sheet proposes without preferences, so a sheet that ignored
  // the preferences would fail both checks below.
  remembered.sample_rate = 44100;
  remembered.stereo = false;
  install_preferences(remembered);
  // The open file has 48 kHz and two channels, unlike the remembered choice, which shows that the
  // proposal comes from the preferences and not from the document.
  f.open(stereo_file(48000));
  on_editor([](Editor& e, EditorContext& cx) { e.open_new_file_sheet(cx); });
  EXPECT_EQ(selected("new-rate"), 1u);
  EXPECT_EQ(selected("new-channels"), 0u);
}

// Stacks two sheets, changes something in both and leaves them in two ways, the upper by its
// button and the lower by Escape. Document, history, preferences file and preferences in memory
// must then be as before.
TEST_F(EditorSheets, CancelLeavesTheDocumentItsHistoryAndThePreferencesAlone) {
  shell::prefs::Preferences remembered;
  remembered.sample_rate = 96000;
  install_preferences(remembered);
  const std::filesystem::path file = data_folder.path() / "preferences.json";
  // The test writes the file itself, so there is a known text to compare with at the end, and a
  // save caused by either sheet would have to leave that same text.
  base::testing::write_file(file, remembered.file_text());
  f.open(stereo_file(44100));
  const document::Document before = f.tab(0).document();
  const std::size_t steps = f.tab(0).history.steps.size();

  on_editor([](Editor& e, EditorContext& cx) { e.open_new_file_sheet(cx); });
  ui::test::click(f.h, "new-channels");
  on_editor([](Editor& e, EditorContext& cx) { e.open_convert_sheet(cx); });
  click("convert-rate-8000");
  EXPECT_EQ(open_sheets(), 2u);
  ui::test::mouse_down(f.h, {5, 5});
  EXPECT_EQ(open_sheets(), 2u) << "a click outside closes no sheet";
  // Both open sheets have a button with this id. `click` takes the last one, which belongs to the
  // upper sheet, so the count falls from 2 to 1.
  click("sheet-cancel");
  EXPECT_EQ(open_sheets(), 1u);
  ui::test::press(f.h, "escape");
  EXPECT_EQ(open_sheets(), 0u) << "Escape is the sheet's Cancel";
  EXPECT_TRUE(document::Document::eq(f.tab(0).document(), before));
  EXPECT_EQ(f.tab(0).history.steps.size(), steps);
  EXPECT_EQ(base::testing::read_file_text(file), remembered.file_text());
  EXPECT_EQ(shell::prefs::Preferences::current(f.h.app()), remembered);
}

// With no document, and with a session in front, both openers must do nothing. Over a file they
// open with proposals taken from that file or from fixed starting values.
TEST_F(EditorSheets, ConvertAndGenerateOpenOnlyOverASingleFile) {
  on_editor([](Editor& e, EditorContext& cx) {
    e.open_convert_sheet(cx);
    e.open_generate_sheet(cx);
  });
  EXPECT_EQ(open_sheets(), 0u) << "no document";
  f.open(session_tab(2));
  on_editor([](Editor& e, EditorContext& cx) {
    e.open_convert_sheet(cx);
    e.open_generate_sheet(cx);
  });
  EXPECT_EQ(open_sheets(), 0u) << "a session";

  f.open(stereo_file(44100, 3));
  on_editor([](Editor& e, EditorContext& cx) { e.open_convert_sheet(cx); });
  EXPECT_EQ(selected("convert-channels"), 1u) << "three channels propose stereo";
  // The rate buttons are not asked through `selected`; the chosen one is recognised by its colour,
  // which must equal that of the OK button at the same offset.
  const ui::test::Pixel chosen = f.h.pixel_at("convert-rate-44100", 4, 10);
  EXPECT_EQ(chosen, f.h.pixel_at("sheet-ok", 4, 10));
  click("sheet-cancel");

  on_editor([](Editor& e, EditorContext& cx) { e.open_generate_sheet(cx); });
  EXPECT_EQ(selected("generate-kind"), 0u);
  EXPECT_NE(f.h.text("slider-generate-freq").find("440"), std::string::npos) << f.h.text("slider-generate-freq");
  EXPECT_NE(f.h.text("slider-generate-level").find("-12"), std::string::npos);
  EXPECT_NE(f.h.text("slider-generate-seconds").find('5'), std::string::npos);
  ui::test::click(f.h, "generate-kind");
  click("sheet-ok");
  EXPECT_EQ(open_sheets(), 0u);
}

TEST_F(EditorSheets, ClipTimeOpensForTheFirstSelectedClip) {
  on_editor([](Editor& e, EditorContext& cx) { e.open_clip_time(cx); });
  // Without a selected clip the opener answers with a notice and opens no sheet.
  EXPECT_EQ(f.notice_texts(), std::vector<std::string>{"Click a clip first."});
  EXPECT_EQ(open_sheets(), 0u);

  std::uint64_t clip = 0;
  f.open(session_with_clip(clip));
  // No clip has the id 999. With the real clip first in the selection the sheet opens for that
  // one, and the stale id beside it does no harm.
  f.update([&](Editor& e, EditorContext&) { e.active()->view.selected_clips = {clip, 999}; });
  on_editor([](Editor& e, EditorContext& cx) { e.open_clip_time(cx); });
  ASSERT_EQ(open_sheets(), 1u);
  EXPECT_NE(f.h.text("slider-clip-length").find("150"), std::string::npos) << f.h.text("slider-clip-length");
  EXPECT_EQ(f.h.text("slider-clip-pitch"), "Pitch-3 st");

  f.update([&](Editor& e, EditorContext&) { e.active()->view.selected_clips = {999}; });
  on_editor([](Editor& e, EditorContext& cx) { e.open_clip_time(cx); });
  // The one open sheet is still the first one; a second sheet would make the count 2.
  EXPECT_EQ(open_sheets(), 1u) << "a selected clip that is gone opens nothing";
}

TEST_F(EditorSheets, RenameTrackOpensOnlyForATrackOfTheActiveSession) {
  f.open(stereo_file(48000));
  on_editor([](Editor& e, EditorContext& cx) { e.rename_track(1, cx); });
  EXPECT_EQ(open_sheets(), 0u) << "a single file";
  f.open(session_tab(2));
  on_editor([](Editor& e, EditorContext& cx) { e.rename_track(99, cx); });
  EXPECT_EQ(open_sheets(), 0u) << "no such track";
  // Index 1 of the body is the session, which is the second tab here. The check keeps `std::get`
  // from throwing on another kind of body; the id 0 would then fail at the open sheet count below.
  const std::uint64_t second = f.tab(1).document().body.index() == 1
                                   ? std::get<session::Session>(f.tab(1).document().body).tracks[1].id
                                   : 0;
  // Remembered before the sheet takes the focus, to be compared after Cancel. It is an optional,
  // so having had no focus at all is a state that must come back too.
  const std::optional<ui::FocusHandle> focused_before = f.h.window().input().focused;
  on_editor([&](Editor& e, EditorContext& cx) { e.rename_track(second, cx); });
  ASSERT_EQ(open_sheets(), 1u);
  EXPECT_EQ(f.h.text("name-input"), "Track");
  // Types a space and a 2. The result "Track 2" shows both that the keys reach the field without a
  // click and that typing starts behind the proposed name.
  ui::test::press(f.h, "space 2");
  EXPECT_EQ(f.h.text("name-input"), "Track 2") << "the field has the focus";
  ui::test::press(f.h, "enter");
  EXPECT_EQ(open_sheets(), 1u) << "Enter does not confirm";
  click("sheet-cancel");
  EXPECT_EQ(open_sheets(), 0u);
  EXPECT_EQ(f.h.window().input().focused, focused_before) << "the focus goes back, not to the closed field";
}

TEST_F(EditorSheets, TheFavouriteProposalCountsOnlyTheUsersOwn) {
  f.update([](Editor& e, EditorContext&) {
    // The list starts as the built-in presets and gets three more. The proposed number is 3 + 1 =
    // 4, however many presets are built in; counting the whole list would give a higher one.
    e.favourites = dsp::builtin_presets();
    for (const char* name : {"Mine", "Also mine", "Mine too"}) e.favourites.push_back({name, {}, std::nullopt});
  });
  on_editor([](Editor& e, EditorContext& cx) { e.propose_favourite_name(cx); });
  ASSERT_EQ(open_sheets(), 1u);
  EXPECT_EQ(f.h.text("name-input"), "My favourite 4");
  EXPECT_NE(f.h.text("sheet-body").find("Save as favourite"), std::string::npos);
}

// Each sheet's OK reaches the editor's operation of its own name once, after the sheet closed;
// those whose bodies come later say so and change nothing. Each body that lands leaves the list.
TEST_F(EditorSheets, EveryOperationTheSheetsHandOnIsBuilt) {
  using Open = void (Editor::*)(EditorContext&);
  f.open(stereo_file(44100));
  // Over the file first: a new document takes the window's view.
  for (const Open open : {&Editor::open_convert_sheet, &Editor::open_generate_sheet, &Editor::open_new_file_sheet,
                          &Editor::open_new_session_sheet, &Editor::propose_favourite_name}) {
    // The openers share one signature, so they are called through a member pointer. A sheet must
    // be open before OK is clicked and gone afterwards, which keeps one round from leaking into
    // the next.
    on_editor([&](Editor& e, EditorContext& cx) { (e.*open)(cx); });
    ASSERT_EQ(open_sheets(), 1u);
    click("sheet-ok");
    EXPECT_EQ(open_sheets(), 0u);
  }
  std::uint64_t clip = 0;
  f.open(session_with_clip(clip));
  f.update([&](Editor& e, EditorContext&) { e.active()->view.selected_clips = {clip}; });
  on_editor([](Editor& e, EditorContext& cx) { e.open_clip_time(cx); });
  click("sheet-ok");
  // The lines themselves are collected instead of being counted, so a failure prints the names of
  // the operations concerned.
  std::vector<std::string> said;
  std::ranges::copy_if(log.lines, std::back_inserter(said),
                       [](const std::string& line) { return line.ends_with("is not part of this build yet"); });
  EXPECT_EQ(said, std::vector<std::string>{}) << "every operation a sheet hands on is built";
  // The file with the generated tone as its one step, the clip's session at the sheet's proposal,
  // which changes nothing; the new file and the new session.
  ASSERT_EQ(f.read().tabs.size(), 4u);
  // The two steps are the opened file and the generated tone. OK on the convert sheet kept the
  // file's own 44.1 kHz and stereo, and that must not add a third step.
  EXPECT_EQ(f.tab(0).history.steps.size(), 2u);
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), "Generate");
  EXPECT_EQ(f.tab(1).name, "Untitled");
  EXPECT_EQ(f.tab(2).name, "Untitled session.zsound");
  EXPECT_EQ(f.tab(3).history.steps.size(), 1u) << "the clip's own speed and pitch change nothing";
}


// The rows below run whole operations; each is skipped while its operation is not built.
#define SKIP_WHILE_PENDING(operation) \
  if (pending(operation)) GTEST_SKIP() << operation << " is not part of this build yet"

TEST_F(EditorSheets, NewFileAt96kHzMonoOpensAnUntitledTabAndIsRemembered) {
  // Default preferences are installed so that the choice made on OK has a place to be remembered,
  // which the second sheet below reads back.
  install_preferences({});
  on_editor([](Editor& e, EditorContext& cx) { e.open_new_file_sheet(cx); });
  click_segment("new-rate", 3);
  click_segment("new-channels", 0);
  click("sheet-ok");
  // The operation is reached through OK, so the log can tell whether it is pending only after that
  // click. The macro returns from the test when it is.
  SKIP_WHILE_PENDING("create_new_file");
  ASSERT_EQ(f.read().tabs.size(), 1u);
  const document::DocumentTab& tab = f.tab(0);
  EXPECT_EQ(tab.name, "Untitled");
  EXPECT_EQ(tab.history.current_step().label.text(), "Opened");
  const auto& file = std::get<document::SoundFile>(tab.document().body);
  EXPECT_EQ(file.audio->sample_rate, 96000u);
  EXPECT_EQ(file.audio->channels.size(), 1u);
  // A new file has a rate and a channel count but no frames yet.
  EXPECT_EQ(file.audio->frames(), 0u);
  on_editor([](Editor& e, EditorContext& cx) { e.open_new_file_sheet(cx); });
  EXPECT_EQ(selected("new-rate"), 3u);
  EXPECT_EQ(selected("new-channels"), 0u);
  click("sheet-ok");
  EXPECT_EQ(f.read().tabs.size(), 2u) << "a second Untitled tab";
}

// 32 kHz is none of the offered segments. Clicking OK without touching the rate must pass the
// remembered value on and not replace it with a neighbouring choice.
TEST_F(EditorSheets, NewFileKeepsARememberedRateOffTheChoices) {
  shell::prefs::Preferences remembered;
  remembered.sample_rate = 32000;
  install_preferences(remembered);
  on_editor([](Editor& e, EditorContext& cx) { e.open_new_file_sheet(cx); });
  click("sheet-ok");
  SKIP_WHILE_PENDING("create_new_file");
  ASSERT_EQ(f.read().tabs.size(), 1u);
  EXPECT_EQ(std::get<document::SoundFile>(f.tab(0).document().body).audio->sample_rate, 32000u);
}

// Checks the names of the tracks for three counts. The first four tracks are named by kind, with a
// second voice numbered, and later ones by position: six tracks end with the numbers 5 and 6.
TEST_F(EditorSheets, PlainSessionsAreNamedInTheUsersLanguage) {
  f.h.set_language(l10n::Language::de);
  // The language is named explicitly, so the expected words do not depend on which language the
  // plain lookup would currently use.
  const l10n::EditorTexts& de = l10n::texts<l10n::EditorTexts>(l10n::Language::de);
  const std::string voice(de.track_kind_voice);
  const std::string track = std::string(de.track_name_numbered);
  auto numbered = [&](int n) { return ui::fill_placeholders(track, {{"n", std::to_string(n)}}); };
  struct Row {
    int tracks;
    std::vector<std::string> names;
  };
  const std::string music(de.track_kind_music);
  const std::string effects(de.track_kind_effects);
  for (const Row& row : {Row{1, {voice}}, Row{2, {voice, voice + " 2"}},
                         Row{6, {voice, voice + " 2", music, effects, numbered(5), numbered(6)}}}) {
    SCOPED_TRACE(row.tracks);
    on_editor([](Editor& e, EditorContext& cx) { e.open_new_session_sheet(cx); });
    click("podcast-template");
    // The range 1..16 must match the slider of the sheet. Two tracks are a press at 1/15 of the
    // rail, six at 5/15.
    slide_to("session-tracks", row.tracks, 1, 16);
    click_segment("session-rate", 3);
    click("sheet-ok");
    SKIP_WHILE_PENDING("create_new_session");
    // The new session is read as the active tab, not by index, because each pass of the loop adds
    // another tab.
    const document::DocumentTab& tab = *f.update([](Editor& e, EditorContext&) { return e.active(); });
    EXPECT_EQ(tab.name, std::string(de.untitled_session) + ".zsound");
    const auto& session = std::get<session::Session>(tab.document().body);
    EXPECT_EQ(session.sample_rate, 96000u);
    std::vector<std::string> names;
    for (const session::Track& t : session.tracks) names.push_back(t.name);
    EXPECT_EQ(names, row.names);
  }
  // The sessions were made at 96 kHz, yet the preference still reads 48 kHz: unlike a new file, a
  // new session does not write its rate back.
  EXPECT_EQ(shell::prefs::Preferences::current(f.h.app()).sample_rate, 48000u) << "the rate is not remembered";
}

TEST_F(EditorSheets, ConvertingHalvesTheRateOfTheMarkersInOneUndoStep) {
  document::DocumentTab tab = stereo_file(44100);
  document::Document doc = tab.document();
  auto& file = std::get<document::SoundFile>(doc.body);
  // Two seconds of audio, so that the marker at 44100 with its 4410 frames lies inside the file;
  // the 4410 frames from `stereo_file` would be too short.
  file.audio = std::make_shared<dsp::AudioBuffer>(dsp::AudioBuffer::silent(44100, 2, 88200));
  file.markers = std::make_shared<const std::vector<session::Marker>>(
      std::vector<session::Marker>{{"One second", 44100, 4410, {}}});
  f.open(document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "a.wav", {}));
  on_editor([](Editor& e, EditorContext& cx) { e.open_convert_sheet(cx); });
  click("convert-rate-22050");
  click("sheet-ok");
  SKIP_WHILE_PENDING("convert_document");
  const document::DocumentTab& converted = f.tab(0);
  EXPECT_EQ(converted.history.current_step().label.text(), "Sample rate and channels");
  const auto& result = std::get<document::SoundFile>(converted.document().body);
  EXPECT_EQ(result.audio->sample_rate, 22050u);
  // Positions scale with the rate: 44100 * 22050 / 44100 = 22050, and the length of 4410 becomes
  // 2205. The marker stays at one second.
  EXPECT_EQ((*result.markers)[0].start, 22050u);
  EXPECT_EQ((*result.markers)[0].length, 2205u);
  // True means undo. One call brings back the old rate, so the conversion was a single step.
  f.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  EXPECT_EQ(std::get<document::SoundFile>(f.tab(0).document().body).audio->sample_rate, 44100u);
}

TEST_F(EditorSheets, ConvertOnABusyTabNamesTheRunningJob) {
  f.open(stereo_file(44100));
  // The label alone marks the tab as busy; no job runs. The notice quotes this text, and the
  // conversion must leave the history at its one step.
  f.update([](Editor& e, EditorContext&) { e.active()->job_label = "Exporting"; });
  on_editor([](Editor& e, EditorContext& cx) { e.open_convert_sheet(cx); });
  click("sheet-ok");
  SKIP_WHILE_PENDING("convert_document");
  EXPECT_EQ(f.notice_texts(), std::vector<std::string>{"Working on Exporting…"});
  EXPECT_EQ(f.tab(0).history.steps.size(), 1u);
}

TEST_F(EditorSheets, AnEditDuringTheConversionKeepsTheEdit) {
  f.open(stereo_file(44100));
  // The conversion starts, and the edit comes before its result does.
  f.update([](Editor& e, EditorContext& cx) { e.convert_document(2, 8000, cx); });
  // The edit must be committed before `settle` lets the conversion finish. The other way round the
  // conversion would be applied first, and the rejected result would not be tested at all.
  f.commit_edit();
  f.settle();
  EXPECT_EQ(f.notice_texts(),
            std::vector<std::string>{"The file changed while this was working; nothing was applied."});
  EXPECT_EQ(std::get<document::SoundFile>(f.tab(0).document().body).audio->sample_rate, 44100u);
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), "Edit");
}

TEST_F(EditorSheets, GeneratingIsOneUndoStep) {
  f.open(stereo_file(48000));
  on_editor([](Editor& e, EditorContext& cx) { e.open_generate_sheet(cx); });
  click("sheet-ok");
  SKIP_WHILE_PENDING("insert_generated");
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), "Generate");
  // The sheet proposes 5 seconds, which is 5 * 48000 = 240000 frames. They are added to the 4410
  // already there and replace none of them.
  EXPECT_EQ(std::get<document::SoundFile>(f.tab(0).document().body).audio->frames(), 4410u + 5 * 48000u);
  f.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  EXPECT_EQ(std::get<document::SoundFile>(f.tab(0).document().body).audio->frames(), 4410u);
}

// A favourites file that cannot be written: the error is shown, and the favourite stays listed.
TEST_F(EditorSheets, AFavouriteThatCannotBeSavedSaysSo) {
  // A folder now has the name of the favourites file, so writing the file fails whatever rights
  // the test runs with.
  std::filesystem::create_directories(data_folder.path() / "favourites.json");
  f.update([&](Editor& e, EditorContext&) {
    e.favourites_file = std::make_unique<dsp::FavouritesFile>(data_folder.path());
    e.services.data_folder = data_folder.path();
  });
  // The count is taken before the save, because the favourites the editor starts with are not
  // known here. The new one must come on top although the file was not written.
  const std::size_t listed = f.read().favourites.size();
  on_editor([](Editor& e, EditorContext& cx) { e.propose_favourite_name(cx); });
  click("sheet-ok");
  SKIP_WHILE_PENDING("apply_name");
  ASSERT_EQ(f.notices.shown.size(), 1u);
  EXPECT_TRUE(f.notices.shown[0].error);
  EXPECT_TRUE(f.notices.shown[0].message.starts_with("Saving failed: ")) << f.notices.shown[0].message;
  EXPECT_EQ(f.read().favourites.size(), listed + 1);
  EXPECT_EQ(f.read().favourites.back().name, "My favourite 1");
}

// The marker list shifts while the sheet is open; the marker the sheet was opened on is renamed.
TEST_F(EditorSheets, AMarkerAddedMeanwhileDoesNotTakeTheNewName) {
  // The sheet is opened on marker 1, "Chorus". While it is open a commit puts "Imported" at that
  // index and moves "Chorus" to 2, so going by the index alone would rename the wrong marker.
  f.open(stereo_file(44100));
  on_editor([](Editor& e, EditorContext& cx) { e.open_name_sheet(sheets::NameKind::Marker, 1, "Chorus", cx); });
  f.update([](Editor& e, EditorContext& cx) {
    document::DocumentTab& tab = *e.active();
    document::Document next = tab.document();
    auto& file = std::get<document::SoundFile>(next.body);
    // A copy of the list is changed and put back as a new one, since the committed document shares
    // its list as const.
    std::vector<session::Marker> markers = *file.markers;
    markers.insert(markers.begin() + 1, session::Marker{"Imported", 1000, 0, {}});
    file.markers = std::make_shared<const std::vector<session::Marker>>(std::move(markers));
    ASSERT_TRUE(tab.commit(std::move(next), std::string_view("Import"), tab.view, now(cx)).has_value());
  });
  // The keys go to the still open sheet's name field, which holds "Chorus", and make it "Chorus
  // 2".
  ui::test::press(f.h, "space 2");
  click("sheet-ok");
  SKIP_WHILE_PENDING("apply_name");
  const auto& markers = *std::get<document::SoundFile>(f.tab(0).document().body).markers;
  ASSERT_EQ(markers.size(), 3u);
  EXPECT_EQ(markers[1].name, "Imported");
  EXPECT_EQ(markers[2].name, "Chorus 2");
}

#undef SKIP_WHILE_PENDING

}  // namespace
}  // namespace sound_app::editor
