/*
 * Gives side-panel tests a way to work a control and read back, as text, which operation the
 * editor asked for. A click helper empties the record, sends the mouse input through the harness,
 * and the handlers it reaches call the overrides of the one `ops` object, which append to `log` or
 * `analyses`. The helpers that change pages, tabs or mode settle afterwards, so an element looked
 * up next comes from the new state. The free functions at the end build session documents to open
 * in such an editor.
 */
#pragma once

// The side panels on a real editor whose panel operations are written down instead of run, in a
// window wide enough for both panels beside the document area.

#include <fmt/format.h>

#include <algorithm>
#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "ui/test/input.h"
#include "widgets/mode.h"

namespace sound_app::editor::testing {

// Writes down each panel operation with its arguments; the measurements run for real only when
// `run_measurements` is set.
class PanelOperations : public QuietWindowOperations {
 public:
  void activate_tab(Editor&, std::size_t index, EditorContext&) override { note("activate_tab({})", index); }
  void open_path(Editor&, const std::filesystem::path& path, EditorContext&) override {
    note("open_path({})", path.string());
  }
  void load_files(Editor&, const std::filesystem::path& path, std::optional<std::size_t> target,
                  EditorContext&) override {
    // An absent target is written as a word, so it can't be mistaken for index 0:
    // "load_files(a.wav, none)" against "load_files(a.wav, 0)".
    note("load_files({}, {})", path.string(), target ? std::to_string(*target) : "none");
  }
  void find_missing_files(Editor&, EditorContext&) override { note("find_missing_files"); }
  void prompt_open(Editor&, EditorContext&) override { note("prompt_open"); }
  void prompt_insert_audio(Editor&, EditorContext&) override { note("prompt_insert_audio"); }
  // Enum arguments are noted as their numbers, so an expected string holds the enumerator's value,
  // as in "open_effect(21)".
  void open_effect(Editor&, dsp::RackEffectId id, EditorContext&) override { note("open_effect({})", static_cast<int>(id)); }
  void apply_favourite(Editor&, std::size_t index, EditorContext&) override { note("apply_favourite({})", index); }
  void remove_favourite(Editor&, std::size_t index, EditorContext&) override { note("remove_favourite({})", index); }
  void edit_rack_item(Editor&, std::size_t index, EditorContext&) override { note("edit_rack_item({})", index); }
  void move_rack_item_up(Editor&, std::size_t index, EditorContext&) override { note("move_rack_item_up({})", index); }
  void remove_rack_item(Editor&, std::size_t index, EditorContext&) override { note("remove_rack_item({})", index); }
  void set_rack_item_on(Editor&, std::size_t index, bool on, EditorContext&) override {
    note("set_rack_item_on({}, {})", index, on);
  }
  void toggle_rack_preview(Editor&, EditorContext&) override { note("toggle_rack_preview"); }
  void apply_rack(Editor&, EditorContext&) override { note("apply_rack"); }
  void save_rack_as_favourite(Editor&, EditorContext&) override { note("save_rack_as_favourite"); }
  // `track` is the track's id and `index` the effect's place within that track, so the first
  // effect of track 1 gives "edit_track_effect(1, 0)".
  void edit_track_effect(Editor&, std::uint64_t track, std::size_t index, EditorContext&) override {
    note("edit_track_effect({}, {})", track, index);
  }
  void move_track_effect_up(Editor&, std::uint64_t track, std::size_t index, EditorContext&) override {
    note("move_track_effect_up({}, {})", track, index);
  }
  void remove_track_effect(Editor&, std::uint64_t track, std::size_t index, EditorContext&) override {
    note("remove_track_effect({}, {})", track, index);
  }
  void set_track_effect_enabled(Editor&, std::uint64_t track, std::size_t index, bool on, EditorContext&) override {
    note("set_track_effect_enabled({}, {}, {})", track, index, on);
  }
  void set_track_ducking(Editor&, float amount, EditorContext&) override { note("set_track_ducking({})", amount); }
  void click_marker(Editor& e, std::size_t index, std::uint64_t start, std::uint64_t end, std::size_t clicks,
                    EditorContext& cx) override {
    note("click_marker({}, {}, {}, {})", index, start, end, clicks);
    // The qualified call bypasses virtual dispatch; a plain call would enter this override again
    // without end. The note comes first, so notes from operations that the real one calls in turn
    // follow it in `log`.
    if (run_markers) EditorOperations::click_marker(e, index, start, end, clicks, cx);
  }
  void delete_marker(Editor& e, std::size_t index, EditorContext& cx) override {
    note("delete_marker({})", index);
    if (run_markers) EditorOperations::delete_marker(e, index, cx);
  }
  void add_marker(Editor&, EditorContext&) override { note("add_marker"); }
  void transcribe(Editor&, EditorContext&) override { note("transcribe"); }
  void import_markers(Editor&, EditorContext&) override { note("import_markers"); }
  void export_markers(Editor&, EditorContext&) override { note("export_markers"); }
  void cancel_speech_job(Editor&, EditorContext&) override { note("cancel_speech_job"); }
  void set_track_volume_live(Editor&, std::uint64_t track, float volume, EditorContext&) override {
    note("set_track_volume_live({}, {})", track, volume);
  }
  void set_room_send(Editor&, std::uint64_t track, float level, EditorContext&) override {
    note("set_room_send({}, {})", track, level);
  }
  void set_master_volume(Editor&, float volume, EditorContext&) override { note("set_master_volume({})", volume); }
  void fix_file_loudness(Editor&, EditorContext&) override { note("fix_file_loudness"); }
  void fix_session_loudness(Editor&, EditorContext&) override { note("fix_session_loudness"); }
  void fix_recording(Editor&, EditorContext&) override { note("fix_recording"); }
  void capture_noise(Editor&, EditorContext&) override { note("capture_noise"); }
  void set_selected_track_kind(Editor&, session::TrackKind kind, EditorContext&) override {
    note("set_selected_track_kind({})", static_cast<int>(kind));
  }
  void set_selected_track_crossfade(Editor&, session::FadeShape shape, EditorContext&) override {
    note("set_selected_track_crossfade({})", static_cast<int>(shape));
  }
  void toggle_quick_fix(Editor&, std::uint64_t track, std::uint8_t fix, bool on, EditorContext&) override {
    // fmt writes a std::uint8_t as a number, not as a character, so fix 2 on track 1 reads
    // "toggle_quick_fix(1, 2, true)".
    note("toggle_quick_fix({}, {}, {})", track, fix, on);
  }
  // Kept apart from `log`: until a measurement runs, the Fixes page asks for one at every frame.
  void analyze(Editor& e, bool whole_file, EditorContext& cx) override {
    analyses.push_back(whole_file);
    if (run_measurements) EditorOperations::analyze(e, whole_file, cx);
  }
  // Leaves no trace in `log` or `analyses`, whether it runs or not.
  void refresh_session_analysis(Editor& e, EditorContext& cx) override {
    if (run_measurements) EditorOperations::refresh_session_analysis(e, cx);
  }

  // In call order. Opening a document or changing a page does not empty it; the click helpers do,
  // just before their input.
  std::vector<std::string> log;
  std::vector<bool> analyses;  // whole_file of each analyze
  // Both switches are read at each call, so a test may turn them on at any time after the fixture
  // is built.
  bool run_measurements = false;
  bool run_markers = false;

 private:
  // The format string is checked against the argument types at compile time, so a placeholder
  // without its argument does not build.
  template <typename... Args>
  void note(fmt::format_string<Args...> format, Args&&... args) {
    log.push_back(fmt::format(format, std::forward<Args>(args)...));
  }
};

// A real editor on the harness, its panel operations written down.
class PanelFixture {
 public:
  PanelFixture() {
    f.update([](Editor& e, EditorContext&) { e.show_panels = true; });
  }

  void open(document::DocumentTab tab) { f.open(std::move(tab)); }
  void show_right(std::uint8_t page) {
    f.update([&](Editor& e, EditorContext& cx) {
      e.right_panel_page = page;
      cx.notify();
    });
    // Without this, a look-up straight after the call could still read the frame of the previous
    // page.
    f.settle();
  }
  void show_left(std::uint8_t tab) {
    f.update([&](Editor& e, EditorContext& cx) {
      e.left_panel_tab = tab;
      cx.notify();
    });
    f.settle();
  }
  void set_advanced(bool on) {
    f.h.app().update([&](ui::App& app) { ui::set_mode(on ? 1 : 0, app); });
    // The mode belongs to the app and no editor is notified of it here, so the windows are told to
    // draw again.
    f.h.app().refresh_windows();
    f.settle();
  }
  // Changes the active tab and draws again.
  template <typename Change>
  void change_tab(Change change) {
    f.update([&](Editor& e, EditorContext& cx) {
      // Needs an open document, since the active tab is dereferenced unchecked. The change is made
      // on the tab itself, not through an editor operation, so nothing is noted for it.
      change(*e.active());
      cx.notify();
    });
    f.settle();
  }
  void click(std::string_view id) {
    ops.log.clear();
    ops.analyses.clear();
    ui::test::click(f.h, id);
  }
  // The element `id` whose path passes through `within` (ids inside widgets repeat).
  const ui::FrameNode* find_within(std::string_view within, std::string_view id) const {
    // The first match in the harness's order wins. `within` is matched as plain text anywhere in
    // the path, so "row-1" also matches "row-10".
    for (const ui::FrameNode* node : f.h.find_all(id)) {
      if (node->path.find(within) != std::string::npos) return node;
    }
    return nullptr;
  }
  void click_within(std::string_view within, std::string_view id) {
    ops.log.clear();
    ops.analyses.clear();
    const ui::FrameNode* node = find_within(within, id);
    // A fatal assertion leaves this function only: the calling test goes on, with an empty `log`.
    ASSERT_NE(node, nullptr) << id << " in " << within;
    // Aims at the middle of the element: an origin of 10 and a width of 40 give x = 30.
    const ui::Point at{node->bounds.origin.x + node->bounds.size.width / 2, node->bounds.origin.y + node->bounds.size.height / 2};
    ui::test::mouse_down(f.h, at);
    ui::test::mouse_up(f.h, at);
  }
  bool shown(std::string_view id) const { return f.h.find(id) != nullptr; }
  // A disabled button is drawn at 40 % and takes no click.
  bool disabled_button(std::string_view id) const { return opacity(id) == 0.4f; }
  // An element without a style gives -1, which no drawn opacity equals, so `disabled_button` is
  // false for an element that is not there.
  float opacity(std::string_view id) const {
    const auto style = f.h.style(id);
    return style ? style->box.opacity : -1;
  }

  // Must stay declared before `f`, which holds its address: members are built in this order and
  // destroyed in reverse, so the operations outlive the editor that calls them.
  PanelOperations ops;
  EditorFixture f{{.operations = &ops}};
};

// A session tab whose track 1 is selected.
inline document::DocumentTab session_with_selection(std::size_t tracks = 1) {
  document::DocumentTab tab = session_tab(tracks);
  tab.view.selected_track = 1;
  return tab;
}

// The session tab's document, changed and put back as its only step.
template <typename Change>
document::DocumentTab edited_session(document::DocumentTab tab, Change change) {
  document::Document doc = tab.document();
  // Throws std::bad_variant_access if the tab holds a sound file instead of a session.
  change(std::get<session::Session>(doc.body));
  document::DocumentTab edited =
      document::DocumentTab::new_head(std::move(doc), tab.path, tab.save_format, tab.name, {});
  // `new_head` is not given the view, so it is carried over by hand; otherwise the track chosen by
  // `session_with_selection` would be lost. Other state of the tab, such as its rack, is not
  // carried over.
  edited.view = tab.view;
  edited.history.saved_at = 0;
  return edited;
}

}  // namespace sound_app::editor::testing
