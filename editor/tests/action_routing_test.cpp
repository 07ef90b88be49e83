// The editor's actions on its window's root: each reaches exactly its operation with its
// argument, in the bubble phase only, and nothing once the editor has gone.

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "actions/action_types.h"
#include "base/testing/captured_log.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "ui/input/dispatch.h"
#include "widgets/mode.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;
using Log = std::vector<std::string>;

// Writes down each operation the window runs, with its argument, and runs none.
class RecordingOperations final : public testing::QuietWindowOperations {
 public:
// The macro turns the method's name into the logged text, so the strings expected in the tests
// have to match the spelling of the operation exactly.
#define ORV_RECORDED(name) \
  void name(Editor&, EditorContext&) override { log.emplace_back(#name); }
  ORV_RECORDED(open_new_file_sheet) ORV_RECORDED(open_new_session_sheet) ORV_RECORDED(open_export_sheet)
  ORV_RECORDED(open_info_sheet) ORV_RECORDED(open_batch_sheet) ORV_RECORDED(open_generate_sheet)
  ORV_RECORDED(open_convert_sheet) ORV_RECORDED(show_start_screen) ORV_RECORDED(open_demo) ORV_RECORDED(prompt_open)
  ORV_RECORDED(mix_to_file) ORV_RECORDED(find_missing_files) ORV_RECORDED(cut) ORV_RECORDED(copy)
  ORV_RECORDED(delete_selection) ORV_RECORDED(crop) ORV_RECORDED(silence) ORV_RECORDED(insert_silence)
  ORV_RECORDED(select_all) ORV_RECORDED(deselect) ORV_RECORDED(add_marker) ORV_RECORDED(transcribe)
  ORV_RECORDED(import_markers) ORV_RECORDED(export_markers) ORV_RECORDED(capture_noise) ORV_RECORDED(fix_recording)
  ORV_RECORDED(add_track) ORV_RECORDED(prompt_insert_audio) ORV_RECORDED(split) ORV_RECORDED(record)
  ORV_RECORDED(play_pause) ORV_RECORDED(stop) ORV_RECORDED(stop_playback) ORV_RECORDED(go_start) ORV_RECORDED(go_end)
  ORV_RECORDED(toggle_loop) ORV_RECORDED(toggle_metronome) ORV_RECORDED(zoom_selection) ORV_RECORDED(zoom_all)
  ORV_RECORDED(toggle_spectrum) ORV_RECORDED(toggle_snap) ORV_RECORDED(toggle_ripple) ORV_RECORDED(show_wave_view)
  ORV_RECORDED(show_mix_view) ORV_RECORDED(toggle_learn_panel)
#undef ORV_RECORDED
  void save(Editor&, bool save_as, EditorContext&) override { log.push_back(fmt::format("save({})", save_as)); }
  // The index is part of the text, so a test also sees which tab the close was asked for.
  void request_close_tab(Editor&, std::size_t index, EditorContext&) override {
    log.push_back(fmt::format("request_close_tab({})", index));
  }
  // Logs the number of paths and not the paths themselves.
  void on_files_dropped(Editor&, std::vector<std::filesystem::path> paths, EditorContext&) override {
    log.push_back(fmt::format("on_files_dropped({})", paths.size()));
  }
  // One operation serves both directions: true is logged for an undo and false for a redo.
  void undo_redo(Editor&, bool undo, EditorContext&) override { log.push_back(fmt::format("undo_redo({})", undo)); }
  void paste(Editor&, bool mix, EditorContext&) override { log.push_back(fmt::format("paste({})", mix)); }
  void analyze(Editor&, bool whole_file, EditorContext&) override {
    log.push_back(fmt::format("analyze({})", whole_file));
  }
  void open_effect(Editor&, dsp::RackEffectId effect, EditorContext&) override {
    log.push_back(fmt::format("open_effect({})", static_cast<int>(effect)));
  }
  // A whole number of seconds is written without a fraction, so -5.0 becomes
  // "seek_by_seconds(-5)"; the expected strings rely on this.
  void seek_by_seconds(Editor&, double seconds, EditorContext&) override {
    log.push_back(fmt::format("seek_by_seconds({})", seconds));
  }
  void zoom_by(Editor&, double factor, EditorContext&) override { log.push_back(fmt::format("zoom_by({})", factor)); }
  void set_spectral_tool(Editor&, SpectralTool tool, EditorContext&) override {
    log.push_back(fmt::format("set_spectral_tool({})", static_cast<int>(tool)));
  }

  // Calls in the order they came since the log was last taken.
  Log log;
};

using FakeGuide = testing::ScriptedGuide;

// Sends actions through the window's own dispatch and compares what the recorder logged. As the
// recorder runs nothing, a test that needs an operation's effect on the editor has to set that
// state by hand.
class ActionRoutingTest : public ::testing::Test {
 protected:
  // Raises the action at the window, as a key binding or a menu does.
  bool raise(const ui::Action& action) { return ui::dispatch_action(f.h.window(), f.h.app(), action); }
  // Empties the log as it returns it, so a later comparison sees just the calls made after this
  // one.
  Log take_log() { return std::exchange(operations.log, {}); }

  // Declared before the fixture, which keeps a pointer to it: members are built in this order and
  // destroyed in reverse, so the recorder outlives the editor that uses it.
  RecordingOperations operations;
  EditorFixture f{{.operations = &operations}};
};

// One row of the route table. An empty `runs` means that the action is handled but calls no
// recorded operation.
struct Route {
  std::shared_ptr<const ui::Action> action;
  Log runs;
};

// Returns the action as its base type, so that actions of different types fit in one table. The
// payload goes to the constructor, as with the effect of `OpenEffect`; most rows pass none.
template <typename A, typename... Payload>
std::shared_ptr<const ui::Action> make(Payload... payload) {
  return std::make_shared<A>(payload...);
}

// One fixture serves the whole table, so state that an action changes directly, such as the mode
// or the panels, carries over to the rows after it. Document commands leave the file alone because
// their operations are only recorded.
TEST_F(ActionRoutingTest, EachActionRunsExactlyItsOperationWithItsArgument) {
  // Save, save as and close need an open document to reach their operations. This file is the
  // first tab, which is why the close row expects index 0.
  f.open(file_tab(48000));
  // The three rows with no operation change state directly and have their own tests below. Cancel
  // expects "deselect" because neither a preview nor a guide is active here.
  const std::vector<Route> routes = {
      {make<sound::NewFile>(), {"open_new_file_sheet"}},
      {make<sound::NewSession>(), {"open_new_session_sheet"}},
      {make<sound::ShowStart>(), {"show_start_screen"}},
      {make<sound::OpenDemo>(), {"open_demo"}},
      {make<sound::Open>(), {"prompt_open"}},
      {make<sound::Save>(), {"save(false)"}},
      {make<sound::SaveAs>(), {"save(true)"}},
      {make<sound::Export>(), {"open_export_sheet"}},
      {make<sound::FileInfo>(), {"open_info_sheet"}},
      {make<sound::Batch>(), {"open_batch_sheet"}},
      {make<sound::Generate>(), {"open_generate_sheet"}},
      {make<sound::Convert>(), {"open_convert_sheet"}},
      {make<sound::Record>(), {"record"}},
      {make<sound::MixToFile>(), {"mix_to_file"}},
      {make<sound::Undo>(), {"undo_redo(true)"}},
      {make<sound::Redo>(), {"undo_redo(false)"}},
      {make<sound::Cut>(), {"cut"}},
      {make<sound::Copy>(), {"copy"}},
      {make<sound::Paste>(), {"paste(false)"}},
      {make<sound::MixPaste>(), {"paste(true)"}},
      {make<sound::Delete>(), {"delete_selection"}},
      {make<sound::Crop>(), {"crop"}},
      {make<sound::Silence>(), {"silence"}},
      {make<sound::InsertSilence>(), {"insert_silence"}},
      {make<sound::SelectAll>(), {"select_all"}},
      {make<sound::Deselect>(), {"deselect"}},
      {make<sound::AddMarker>(), {"add_marker"}},
      {make<sound::Transcribe>(), {"transcribe"}},
      {make<sound::ImportMarkers>(), {"import_markers"}},
      {make<sound::ExportMarkers>(), {"export_markers"}},
      {make<sound::CaptureNoise>(), {"capture_noise"}},
      {make<sound::FixRecording>(), {"fix_recording"}},
      {make<sound::Analyze>(), {"analyze(false)"}},
      {make<sound::PlayPause>(), {"play_pause"}},
      {make<sound::Stop>(), {"stop"}},
      {make<sound::GoStart>(), {"go_start"}},
      {make<sound::GoEnd>(), {"go_end"}},
      {make<sound::Back>(), {"seek_by_seconds(-5)"}},
      {make<sound::Forward>(), {"seek_by_seconds(5)"}},
      {make<sound::ToggleLoop>(), {"toggle_loop"}},
      {make<sound::TogglePunch>(), {}},
      {make<sound::ToggleMetronome>(), {"toggle_metronome"}},
      {make<sound::ZoomIn>(), {"zoom_by(2)"}},
      {make<sound::ZoomOut>(), {"zoom_by(0.5)"}},
      {make<sound::ZoomSelection>(), {"zoom_selection"}},
      {make<sound::ZoomAll>(), {"zoom_all"}},
      {make<sound::ToggleSpectrum>(), {"toggle_spectrum"}},
      {make<sound::WaveView>(), {"show_wave_view"}},
      {make<sound::MixView>(), {"show_mix_view"}},
      {make<sound::AddTrack>(), {"add_track"}},
      {make<sound::InsertAudio>(), {"prompt_insert_audio"}},
      {make<sound::Split>(), {"split"}},
      {make<sound::ToggleSnap>(), {"toggle_snap"}},
      {make<sound::ToggleRipple>(), {"toggle_ripple"}},
      {make<sound::ToggleMode>(), {}},
      {make<sound::TogglePanels>(), {}},
      {make<sound::Cancel>(), {"deselect"}},
      {make<sound::OpenEffect>(dsp::RackEffectId::NoiseReduction),
       {fmt::format("open_effect({})", static_cast<int>(dsp::RackEffectId::NoiseReduction))}},
      {make<::shell::CloseDocument>(), {"request_close_tab(0)"}},
  };
  for (const Route& route : routes) {
    // Puts the action's name into a failure message, since the rows share the same two checks.
    SCOPED_TRACE(route.action->name());
    // True is required even of the rows that log nothing: handling an action and calling an
    // operation are separate results.
    EXPECT_TRUE(raise(*route.action));
    // Comparing the whole log also catches an operation that ran twice or a second one that ran
    // along with it.
    EXPECT_EQ(take_log(), route.runs);
  }
}

// Looks at the listeners themselves, because dispatching alone would not show in which phase a
// listener is registered.
TEST_F(ActionRoutingTest, TheRootListensOnceToEachActionAndOnlyInTheBubblePhase) {
  // Adds the listeners to a fresh element, so that the counts below hold nothing that the window's
  // real root may have from elsewhere.
  ui::Div root = f.update([](Editor&, EditorContext& cx) { return Editor::add_action_listeners(ui::div(), cx); });
  const auto& listeners = root.input().actions;
  // A set drops repeats, so its size falls below the number of listeners as soon as one action
  // type is registered twice.
  std::set<ui::ActionTypeId> types;
  for (const auto& entry : listeners) {
    types.insert(entry.type);
    EXPECT_EQ(entry.phase, ui::DispatchPhase::Bubble);
  }
  // The route table above has 59 rows as well. An action added to the editor needs a row there and
  // a new count here.
  EXPECT_EQ(listeners.size(), 59u);
  EXPECT_EQ(types.size(), listeners.size());
}

TEST_F(ActionRoutingTest, EffectKindsReachTheSameBodyUnchanged) {
  // The second value is made from a bare number, and the check compares numbers too, so an effect
  // has to pass through without being mapped or replaced.
  for (const dsp::RackEffectId effect : {dsp::RackEffectId::NoiseReduction, static_cast<dsp::RackEffectId>(7)}) {
    raise(sound::OpenEffect(effect));
    EXPECT_EQ(take_log(), Log{fmt::format("open_effect({})", static_cast<int>(effect))});
  }
}

// No file is opened here, in contrast to the route table, where the same three actions reach their
// operations. Whether the action counts as handled is left open: the result of `raise` is not
// checked.
TEST_F(ActionRoutingTest, DocumentCommandsDoNothingWithoutADocument) {
  for (const auto& action : {make<sound::Save>(), make<sound::SaveAs>(), make<::shell::CloseDocument>()}) {
    raise(*action);
    EXPECT_EQ(take_log(), Log{}) << action->name();
  }
}

// The page shown depends on the kind of document, while the operation called is "analyze(false)"
// in all three cases.
TEST_F(ActionRoutingTest, AnalyzeShowsTheFixesOfASessionAndTheAnalysisOtherwise) {
  struct Case {
    std::optional<document::DocumentTab> tab;
    std::uint8_t page;
  };
  // The cases share one fixture, so the one without a document has to come first; the tabs opened
  // later stay open. Each case is copied because the elements of the list are const and the tab is
  // moved out.
  for (Case c : {Case{std::nullopt, kAnalysisPage}, Case{file_tab(100), kAnalysisPage}, Case{session_tab(), kFixesPage}}) {
    if (c.tab) f.open(std::move(*c.tab));
    // Starts from a page that no case expects, so that a page left unchanged cannot pass for the
    // right one.
    f.update([](Editor& e, EditorContext&) { e.right_panel_page = kMixerPage; });
    raise(sound::Analyze());
    EXPECT_EQ(f.read().right_panel_page, c.page);
    EXPECT_EQ(take_log(), Log{"analyze(false)"});
  }
}

TEST_F(ActionRoutingTest, PanelsFlipAndPunchFlipsOnlyWithoutATake) {
  // The fixture hides the panels; the editor starts with them shown.
  EXPECT_TRUE(Editor().show_panels);
  // Starting from shown panels, the two toggles below check both directions: hidden first, then
  // shown again.
  f.update([](Editor& e, EditorContext&) { e.show_panels = true; });
  raise(sound::TogglePanels());
  EXPECT_FALSE(f.read().show_panels);
  raise(sound::TogglePanels());
  EXPECT_TRUE(f.read().show_panels);

  // Punch goes from off to on while there is no take. With a take present the second toggle is
  // ignored, so the value stays true instead of going back to false.
  raise(sound::TogglePunch());
  EXPECT_TRUE(f.read().play.punch);
  // An empty take is enough: its mere presence blocks the toggle.
  f.update([](Editor& e, EditorContext&) { e.play.take.emplace(); });
  raise(sound::TogglePunch());
  EXPECT_TRUE(f.read().play.punch);
  f.update([](Editor& e, EditorContext&) { e.play.take.reset(); });
}

TEST_F(ActionRoutingTest, ModeTogglesAndStartsAdvancedWithoutAMode) {
  // Makes sure that no mode has been set, since the first toggle is meant to start from that
  // state. A missing mode counts as not advanced, so one toggle gives advanced and the next takes
  // it back.
  ASSERT_FALSE(f.h.app().has_global<ui::UiMode>());
  raise(sound::ToggleMode());
  EXPECT_TRUE(ui::is_advanced_mode(f.h.app()));
  raise(sound::ToggleMode());
  EXPECT_FALSE(ui::is_advanced_mode(f.h.app()));
}

// Each cancel ends one thing, in a fixed order of precedence. The test sets up a preview and a
// guide together and then removes one layer at a time.
TEST_F(ActionRoutingTest, CancelEndsThePreviewElseTheGuideElseTheSelection) {
  // The guide is a local and the editor keeps a plain pointer to it, so the pointer is cleared at
  // the end of the test, before the guide is destroyed ahead of the fixture.
  FakeGuide guide;
  f.update([&](Editor& e, EditorContext&) {
    e.guide = &guide;
    e.play.previewing = true;
  });
  raise(sound::Cancel());
  EXPECT_EQ(take_log(), Log{"stop_playback"});
  // The guide was active as well, so a count of 0 shows that the preview took the cancel for
  // itself.
  EXPECT_EQ(guide.finished, 0);

  // The recorder does not really stop playback, so the preview flag is cleared by hand to let the
  // next cancel reach the guide.
  f.update([](Editor& e, EditorContext&) { e.play.previewing = false; });
  raise(sound::Cancel());
  EXPECT_EQ(take_log(), Log{});
  EXPECT_EQ(guide.finished, 1);

  // The guide has been finished once, so this cancel falls through to the selection.
  raise(sound::Cancel());
  EXPECT_EQ(take_log(), Log{"deselect"});
  f.update([](Editor& e, EditorContext&) { e.guide = nullptr; });
}

// The editor has no listener for this action, so dispatch carries on to the handler registered on
// the app, and `raise` still reports it as handled.
TEST_F(ActionRoutingTest, ActionsWithoutARouteGoOnToTheApp) {
  int app_ran = 0;
  ui::on_app_action<::shell::OpenSettings>(f.h.app(), [&](const ::shell::OpenSettings&, ui::App&) { ++app_ran; });
  EXPECT_TRUE(raise(::shell::OpenSettings()));
  EXPECT_EQ(app_ran, 1);
  EXPECT_EQ(take_log(), Log{});
}

// Uses a second editor, whose only strong handle is the local one, because the fixture's own
// editor stays alive for the whole test. The element with the listeners outlives that editor.
TEST_F(ActionRoutingTest, AReleasedEditorTakesNoActionAndSaysNothing) {
  RecordingOperations gone_operations;
  ui::Entity<Editor> editor = f.h.app().new_entity<Editor>();
  ui::Div root = editor.update(f.h.app(), [&](Editor& e, EditorContext& cx) {
    e.operations = &gone_operations;
    return Editor::add_action_listeners(ui::div(), cx);
  });
  // Drops the handle. The listeners must not keep the editor alive themselves, or the call below
  // would still reach its operations.
  editor = {};
  // Trace is the lowest level, so even the quietest message about the missing editor would fail
  // the test.
  base::testing::CapturedLog log(base::log::Level::Trace);
  ui::EventContext event(f.h.window(), f.h.app(), ui::DispatchPhase::Bubble);
  // Calls the listener directly, without the type matching of a dispatch, so the test counts on
  // the first listener being the one for `NewFile`.
  root.input().actions.front().listener(sound::NewFile(), event);
  EXPECT_EQ(gone_operations.log, Log{});
  EXPECT_EQ(log.lines, Log{});
}

// The operations the editor's own members run by default.
TEST(EditorOperationsTest, BackAndForwardMoveTheRealPlayPositionByFiveSecondsNeverBelowZero) {
  // This fixture gets no recorder, so the actions run the default operations and really move the
  // position.
  EditorFixture f;
  // Twenty seconds at 48000 frames a second leave room for the ten seconds moved below, so the end
  // of the file plays no part.
  f.open(file_tab(48000 * 20));
  auto raise = [&](const ui::Action& action) { ui::dispatch_action(f.h.window(), f.h.app(), action); };
  raise(sound::Back());
  // Five seconds back from the start would be -240000 frames; the position stops at 0 instead.
  EXPECT_EQ(f.read().play.play_position, 0u);
  raise(sound::Forward());
  raise(sound::Forward());
  // Two steps of 5 * 48000 frames give 480000, and the step back below leaves 240000.
  EXPECT_EQ(f.read().play.play_position, 10u * 48000u);
  raise(sound::Back());
  EXPECT_EQ(f.read().play.play_position, 5u * 48000u);
}

TEST(EditorOperationsTest, LearnPanelAndSpectralToolAreTheEditorsOwn) {
  EditorFixture f;
  // Called directly and not through an action: what counts here is the effect on the editor's own
  // state.
  EditorOperations& ops = f.window_operations;
  f.update([&](Editor& e, EditorContext& cx) { ops.toggle_learn_panel(e, cx); });
  EXPECT_TRUE(f.read().learn_open);
  f.update([&](Editor& e, EditorContext& cx) { ops.toggle_learn_panel(e, cx); });
  EXPECT_FALSE(f.read().learn_open);
  EXPECT_EQ(f.read().spectral_tool, SpectralTool::Box);
  f.update([&](Editor& e, EditorContext& cx) { ops.set_spectral_tool(e, SpectralTool::Outline, cx); });
  EXPECT_EQ(f.read().spectral_tool, SpectralTool::Outline);
}

// The operations whose bodies come later say so and change nothing; each body that lands leaves
// this list.
TEST(EditorOperationsTest, PendingBodiesSayTheyAreNotBuiltAndChangeNothing) {
  EditorFixture f;
  f.open(file_tab(480, "a.wav", true));
  EditorOperations& ops = f.window_operations;
  // Despite its name this is the number of steps in the tab's history, which would grow if one of
  // the calls made an edit.
  const std::uint64_t revision = f.tab(0).history.steps.size();
  // Set up after the file is opened, so that messages from opening do not mix with the expected
  // lines.
  base::testing::CapturedLog log(base::log::Level::Debug);
  f.update([&](Editor& e, EditorContext& cx) {
    ops.edit_rack_item(e, 0, cx);
    ops.edit_track_effect(e, 1, 0, cx);
    ops.set_room_send(e, 1, -6.0f, cx);
  });
  // Has to follow the order of the calls above, because the log is compared line by line. When a
  // body lands, its call and its name both have to go.
  const Log pending = {"edit_rack_item", "edit_track_effect", "set_room_send"};
  Log expected;
  for (const std::string& name : pending) {
    expected.push_back(fmt::format("[DEBUG sound_app::editor] {} is not part of this build yet", name));
  }
  EXPECT_EQ(log.lines, expected);
  EXPECT_EQ(f.tab(0).history.steps.size(), revision);
  EXPECT_EQ(f.read().tabs.size(), 1u);
}

}  // namespace
}  // namespace sound_app::editor
