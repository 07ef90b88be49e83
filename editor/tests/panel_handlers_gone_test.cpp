// Every handler of the side panels reaches the editor through its weak handle: once the editor
// has gone, a click on the frame it drew last reaches the handler, which does nothing and says
// nothing.

#include <fmt/format.h>
#include <fmt/ranges.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "editor/tests/panel_fixture.h"
#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "ui/keymap/keystroke.h"

namespace sound_app::editor {
namespace {

using namespace testing;

document::DocumentTab file_with_marker() {
  document::DocumentTab tab = file_tab(200'000, "m.wav");
  document::Document doc = tab.document();
  // The marker list is shared and const, so it is replaced whole instead of edited. The one marker
  // stands at frame 1000, which a click on it reports as both start and end.
  std::get<document::SoundFile>(doc.body).markers =
      std::make_shared<const std::vector<session::Marker>>(std::vector<session::Marker>{{"Intro", 1000, 0, ""}});
  document::DocumentTab marked = document::DocumentTab::new_head(std::move(doc), std::nullopt, tab.save_format, "m.wav", {});
  marked.history.saved_at = 0;
  return marked;
}

document::DocumentTab session_with_media_and_inserts() {
  document::DocumentTab tab = edited_session(session_with_selection(), [](session::Session& s) {
    s.media.push_back(media_ref(40, "/takes/voice.wav", 96000));
    s.media.push_back(media_ref(41, "/takes/gone.wav", 96000));
    session::Track& track = s.tracks.edit(0);
    // Two inserts, so that the second has one above it to move past. Both are switched on, which
    // is why the switch row expects `false`.
    for (int i = 0; i < 2; ++i) track.inserts.push_back({session::Effect::with_defaults(session::EffectKind::Reverb), true, {}});
    session::Bus room;
    room.id = 50;
    s.buses.push_back(room);
  });
  return tab;
}

using Scene = std::function<void(PanelFixture&)>;

// Takes the function that makes the document, not a document, so each run of the scene opens a
// fresh one. The lambda copies its captures because it is run long after this call has returned.
Scene left(document::DocumentTab (*document)(), std::uint8_t tab) {
  return [document, tab](PanelFixture& p) {
    // Filled in for every left tab, whichever is shown; the notification comes later, from
    // `show_left`.
    p.f.update([](Editor& e, EditorContext&) {
      e.recent_files.paths = {"/music/take.wav"};
      e.favourites = {{"Mine", {{dsp::RackEffectId::Echo, {}, true}}, std::nullopt}};
    });
    p.open(document());
    p.show_left(tab);
  };
}

Scene right(document::DocumentTab (*document)(), std::uint8_t page, bool advanced = false) {
  return [document, page, advanced](PanelFixture& p) {
    // The mode is set before the document opens, so the page is first shown in the mode it is
    // meant for.
    if (advanced) p.set_advanced(true);
    p.open(document());
    p.show_right(page);
  };
}

document::DocumentTab plain_file() { return file_tab(48'000, "one.wav"); }

document::DocumentTab file_with_rack() {
  document::DocumentTab tab = file_tab(48'000, "one.wav");
  // Item 0 is on and item 1 off, so a click on the switch of item 1 asks for `true`.
  tab.rack = {{dsp::RackEffectId::Hum, {}, true}, {dsp::RackEffectId::Echo, {}, false}};
  return tab;
}

document::DocumentTab loud_file() {
  document::DocumentTab tab = file_tab(48'000, "loud.wav");
  // A result written by hand, since the fixture's measurements do not run unless
  // `run_measurements` is set. It bears the tab's own revision and ends at its full length, so it
  // describes the document as it stands.
  document::FileAnalysis analysis;
  analysis.loudness.integrated_lufs = -6.0;
  analysis.loudness.true_peak_dbtp = -0.5f;
  analysis.document_revision = tab.document_revision;
  analysis.end = tab.length_frames();
  tab.analysis = analysis;
  return tab;
}

// The running job is not part of the document; the `transcribing` scene puts it on the editor
// after opening.
document::DocumentTab transcribing_file() { return file_with_marker(); }

// How the row's control is worked: a click on an element, a click on an element inside another,
// or an edited number whose Enter comes last.
struct Gesture {
  // Empty when `id` alone finds the element; otherwise text that the element's path must contain,
  // for ids such as "2" or "value" that repeat.
  std::string within;
  std::string id;
  // Keystrokes separated by spaces, typed after the click. Empty for a plain click, and the tests
  // use that to tell the two kinds of row apart.
  std::string keys_before_enter;
};

// One control: the scene that brings it on screen, how it is worked, and the exact text `noted`
// must give for it.
struct Row {
  std::string name;
  Scene scene;
  Gesture gesture;
  // What the handler does while the editor lives: the operations it ran, or the panel tabs then.
  std::string alive;
};

std::vector<Row> rows() {
  const Scene files = left(plain_file, kFilesTab);
  // The captured `files` is a new scene on the session document and hides the outer one on the
  // plain file. Media 41 is left missing and 40 is not, so a click on "media-0" loads a file while
  // one on "media-1" starts the search.
  const Scene media = [files = left(session_with_media_and_inserts, kFilesTab)](PanelFixture& p) {
    files(p);
    // Opening looked for both files and found neither; one of them is taken as found again.
    p.change_tab([](document::DocumentTab& t) { t.missing_media = {41}; });
  };
  const Scene effects = left(plain_file, kEffectsTab);
  const Scene favourites = left(plain_file, kFavouritesTab);
  const Scene file_rack = right(file_with_rack, kEffectsPage);
  const Scene track_rack = right(session_with_media_and_inserts, kEffectsPage);
  const Scene markers = right(file_with_marker, kMarkersPage);
  const Scene file_fixes = right(plain_file, kFixesPage);
  const Scene track_fixes = right(session_with_media_and_inserts, kFixesPage);
  const Scene mixer = right(session_with_media_and_inserts, kMixerPage, true);
  const Scene analysis = right(plain_file, kAnalysisPage, true);
  const Scene transcribing = [](PanelFixture& p) {
    right(transcribing_file, kMarkersPage)(p);
    p.f.update([](Editor& e, EditorContext& cx) {
      // The slot names the active tab by its id, so the document has to be open already. No speech
      // work is started.
      e.transcription_job = ml::speech::TranscriptionSlot{"speech-small", 1, e.active()->id};
      cx.notify();
    });
    p.f.settle();
  };
  // An id can lead to different operations by document: "add-files" opens a file when a sound file
  // is active and inserts audio in a session. A button's position need not be the noted value
  // either: crossfade button 2 gives shape 4. The number rows erase the shown text with backspaces
  // before typing the new value.
  return {
      {"left tabs", files, {"left-tabs", "2", ""}, "left 2 right 0"},
      {"open document", files, {"", "open-doc-0", ""}, "activate_tab(0)"},
      {"recent document", files, {"", "recent-0", ""}, "open_path(/music/take.wav)"},
      {"add files", files, {"", "add-files", ""}, "prompt_open"},
      {"media", media, {"", "media-0", ""}, "load_files(/takes/voice.wav, 0)"},
      {"missing media", media, {"", "media-1", ""}, "find_missing_files"},
      {"insert audio", media, {"", "add-files", ""}, "prompt_insert_audio"},
      {"effect", effects, {"", "fx-21", ""}, "open_effect(21)"},
      {"favourite", favourites, {"", "favourite-0", ""}, "apply_favourite(0)"},
      {"delete favourite", favourites, {"", "favourite-delete-0", ""}, "remove_favourite(0)"},
      {"right tabs", file_rack, {"right-tabs", "2", ""}, "left 0 right 2"},
      {"rack preview", file_rack, {"", "rack-preview", ""}, "toggle_rack_preview"},
      {"rack apply", file_rack, {"", "rack-apply", ""}, "apply_rack"},
      {"rack favourite", file_rack, {"", "rack-favourite", ""}, "save_rack_as_favourite"},
      {"rack name", file_rack, {"", "rack-name-1", ""}, "edit_rack_item(1)"},
      {"rack up", file_rack, {"", "rack-up-1", ""}, "move_rack_item_up(1)"},
      {"rack remove", file_rack, {"", "rack-x-0", ""}, "remove_rack_item(0)"},
      {"rack switch", file_rack, {"", "rack-on-1", ""}, "set_rack_item_on(1, true)"},
      {"track effect name", track_rack, {"", "rack-name-0", ""}, "edit_track_effect(1, 0)"},
      {"track effect up", track_rack, {"", "rack-up-1", ""}, "move_track_effect_up(1, 1)"},
      {"track effect remove", track_rack, {"", "rack-x-1", ""}, "remove_track_effect(1, 1)"},
      {"track effect switch", track_rack, {"", "rack-on-0", ""}, "set_track_effect_enabled(1, 0, false)"},
      {"marker", markers, {"", "marker-0", ""}, "click_marker(0, 1000, 1000, 1)"},
      {"delete marker", markers, {"", "marker-delete-0", ""}, "delete_marker(0)"},
      {"add marker", markers, {"", "add-marker", ""}, "add_marker"},
      {"transcribe", markers, {"", "transcribe", ""}, "transcribe"},
      {"import markers", markers, {"", "import-markers", ""}, "import_markers"},
      {"export markers", markers, {"", "export-markers", ""}, "export_markers"},
      {"cancel speech", transcribing, {"", "transcribe-cancel", ""}, "cancel_speech_job"},
      {"fix my recording", file_fixes, {"", "fix-it", ""}, "fix_recording"},
      {"learn noise", file_fixes, {"", "learn-noise", ""}, "capture_noise"},
      {"reduce noise", file_fixes, {"", "reduce-noise", ""}, "open_effect(0)"},
      {"fix loudness", right(loud_file, kFixesPage), {"", "fix-loudness", ""}, "fix_file_loudness"},
      {"track kind", track_fixes, {"track-kind", "1", ""}, "set_selected_track_kind(1)"},
      {"crossfade", track_fixes, {"crossfade", "2", ""}, "set_selected_track_crossfade(4)"},
      {"quick fix", track_fixes, {"", "quick-fix-switch-2", ""}, "toggle_quick_fix(1, 2, true)"},
      {"measure", analysis, {"", "analyze", ""}, "analyze(false)"},
      {"track volume", mixer, {"slider-mixer-volume-0", "value", "backspace backspace backspace backspace - 6"},
       "set_track_volume_live(1, -6)"},
      {"room send", mixer, {"slider-mixer-send-0", "value", "backspace backspace backspace - 2 0"},
       "set_room_send(1, -20)"},
      {"master volume", mixer, {"slider-master-volume", "value", "backspace backspace backspace 1"},
       "set_master_volume(1)"},
  };
}

// The side panels drawn by an editor that the window does not own, so that it can go while its
// last frame stays on screen.
class PanelsOfALooseEditor {
 public:
  // The scene first runs in the fixture's ordinary window; then a root view holding just a weak
  // handle takes over the drawing. `weak` must be set before `render`, whose callback reads it.
  // The callback keeps `this`, so the object must stay where it was built.
  explicit PanelsOfALooseEditor(const Row& row) {
    row.scene(p);
    weak = p.f.editor.downgrade();
    const ui::Size size = p.f.h.window().viewport_size();
    p.f.h.render(
        [this](ui::ViewContext& cx) {
          // Counted before the upgrade, so a draw after the editor has gone counts too.
          ++renders;
          // The strong handle lives for this one draw only; one kept longer would hold the editor
          // alive after the fixture drops its own.
          const auto editor = weak.upgrade();
          if (!editor) return ui::div().into_any_element();
          return editor->update(cx.app(), [&](Editor& e, EditorContext& self) { return e.render(cx, self); });
        },
        size);
    // Points the editor at the window that now draws it; the refresh and settle after it leave a
    // frame drawn with that handle.
    p.f.update([&](Editor& e, EditorContext&) { e.window = p.f.h.window().handle(); });
    p.f.h.app().refresh_windows();
    p.f.settle();
  }

  // Works the row's control on the frame on screen; what the editor's operations noted.
  std::string work(const Gesture& gesture) {
    p.ops.log.clear();
    p.ops.analyses.clear();
    const ui::FrameNode* node = gesture.within.empty() ? p.f.h.find(gesture.id) : p.find_within(gesture.within, gesture.id);
    // This text equals no expected result, neither an operation nor the empty string, so a missing
    // element fails the row and is named in the message.
    if (!node) return "no " + gesture.id;
    const ui::Point at{node->bounds.origin.x + node->bounds.size.width / 2,
                       node->bounds.origin.y + node->bounds.size.height / 2};
    // Press and release are dispatched directly, in one app update, to the frame already on
    // screen. The final 1 is the click count, which comes back as the last argument of
    // "click_marker(0, 1000, 1000, 1)".
    p.f.h.app().update([&](ui::App& app) {
      ui::dispatch_mouse_down(p.f.h.window(), app, ui::MouseDownEvent{ui::MouseButton::Left, at, {}, 1});
      ui::dispatch_mouse_up(p.f.h.window(), app, ui::MouseUpEvent{ui::MouseButton::Left, at, {}, 1});
    });
    if (!gesture.keys_before_enter.empty()) {
      // The click has to turn the number into an edited field, and that field be drawn, before
      // keys can reach it. Enter is left to `enter`, so that the editor can be dropped in between.
      p.f.settle();
      ui::test::press(p.f.h, gesture.keys_before_enter);
    }
    return noted();
  }
  // The Enter that ends an edited number, on the frame on screen.
  std::string enter() {
    p.ops.log.clear();
    const auto keystroke = ui::parse_keystrokes("enter");
    p.f.h.app().update([&](ui::App& app) {
      ui::dispatch_key_down(p.f.h.window(), app, {.keystroke = keystroke->front(), .text = {}, .is_held = false});
    });
    return noted();
  }
  // The operations noted; when there are none and the editor lives, the panel tabs it shows.
  std::string noted() {
    std::vector<std::string> seen = p.ops.log;
    // Measurements are recorded apart from the log, so they are added after it whatever the real
    // order was: one `false` becomes "analyze(false)".
    for (const bool whole : p.ops.analyses) seen.push_back(fmt::format("analyze({})", whole));
    // All notes are joined, so a control that ran a second operation would not match its row
    // either.
    if (!seen.empty()) return fmt::format("{}", fmt::join(seen, "; "));
    const auto editor = weak.upgrade();
    // Empty means that nothing was noted and the editor has gone; a living editor always gives
    // some text.
    if (!editor) return "";
    const Editor& e = editor->read(p.f.h.app());
    // Panel tabs change the editor's own fields without an operation, so their rows are checked by
    // this state: button 2 of the left tabs gives "left 2 right 0".
    return fmt::format("left {} right {}", e.left_panel_tab, e.right_panel_page);
  }

  PanelFixture p;
  // Must remain weak: the tests drop `p.f.editor` and expect the editor to end there.
  ui::WeakEntity<Editor> weak;
  int renders = 0;
};

// The counterpart of the test below: it shows that each gesture does reach a working handler,
// without which silence from a gone editor would prove nothing.
TEST(PanelHandlersTest, WhileTheEditorLivesEachControlRunsItsOperation) {
  for (const Row& row : rows()) {
    PanelsOfALooseEditor panels(row);
    std::string seen = panels.work(row.gesture);
    // For an edited number the result that counts is what Enter brings about, so it replaces what
    // typing noted.
    if (!row.gesture.keys_before_enter.empty()) seen = panels.enter();
    EXPECT_EQ(seen, row.alive) << row.name;
  }
}

TEST(PanelHandlersTest, WithTheEditorGoneNothingRunsAndNothingIsSaid) {
  for (const Row& row : rows()) {
    PanelsOfALooseEditor panels(row);
    const bool typed = !row.gesture.keys_before_enter.empty();
    // Typing needs a live editor, because the field has to be drawn after the click; only the
    // closing Enter is sent once the editor has gone.
    if (typed) panels.work(row.gesture);
    // Taken after the typing, which may draw, and before the editor is dropped, so that any later
    // draw shows as a difference.
    const int drawn = panels.renders;
    const std::size_t notices = panels.p.f.notices.shown.size();
    panels.p.f.editor = {};
    // Fails if some other strong handle remains, since the checks below would then be made on a
    // living editor.
    ASSERT_FALSE(panels.weak.upgrade()) << row.name;
    base::testing::CapturedLog log(base::log::Level::Info);
    const std::string seen = typed ? panels.enter() : panels.work(row.gesture);
    EXPECT_EQ(seen, "") << row.name;
    EXPECT_EQ(panels.renders, drawn) << row.name << ": the control was worked on the editor's last frame";
    EXPECT_EQ(panels.p.f.notices.shown.size(), notices) << row.name;
    EXPECT_EQ(log.lines, std::vector<std::string>{}) << row.name;
    // Draws with the editor gone, when the root view gives an empty element. It comes after the
    // checks because it may raise `renders`.
    panels.p.f.settle();
  }
}

// The sliders, the track headers' as the mixer's, reach the editor through its value handle,
// which answers for a gone editor without a word, not even a debug line.
TEST(PanelHandlersTest, ASliderOfAGoneEditorSaysNothingEvenInTheDebugLog) {
  // The track header's slider lies outside the side panels, so it has no row in `rows()` and is
  // added here. The loop below takes over the rows that end in Enter.
  std::vector<Row> sliders = {{"track header volume", right(session_with_media_and_inserts, kFixesPage),
                               {"slider-volume-0", "value", "backspace backspace backspace backspace - 6"},
                               "set_track_volume_live(1, -6)"}};
  for (const Row& row : rows()) {
    if (!row.gesture.keys_before_enter.empty()) sliders.push_back(row);
  }
  for (const Row& row : sliders) {
    // Each slider is first worked with its editor alive, in a fixture of its own, so the silence
    // checked next can't come from a gesture that missed.
    PanelsOfALooseEditor alive(row);
    alive.work(row.gesture);
    EXPECT_EQ(alive.enter(), row.alive) << row.name;

    PanelsOfALooseEditor panels(row);
    panels.work(row.gesture);
    panels.p.f.editor = {};
    ASSERT_FALSE(panels.weak.upgrade()) << row.name;
    // Debug instead of the Info level used above, so quieter messages count as well. Capturing
    // starts after the editor is dropped, which leaves out whatever the typing logged.
    base::testing::CapturedLog log(base::log::Level::Debug);
    EXPECT_EQ(panels.enter(), "") << row.name;
    EXPECT_EQ(log.lines, std::vector<std::string>{}) << row.name;
    panels.p.f.settle();
  }
}

}  // namespace
}  // namespace sound_app::editor
