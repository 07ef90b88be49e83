// The editing commands as a user reaches them: at the keys of the real editor window (each
// edit one step, undo and redo walking them back and forth) and from the menus of the launched
// application.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/key_bindings.h"
#include "app/tests/in_process_launch.h"
#include "app/tests/launched_editor.h"
#include "audio/marker_text.h"
#include "base/testing/file_test_folder.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "ui/kit/root.h"
#include "ui/test/input.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;
using editor::testing::EditorFixture;
using session::Marker;

// One second of a 48 kHz stereo ramp with the point markers A at 12000 and B at 36000.
document::DocumentTab marked_second() {
  // Both channels carry the same ramp, from 0.1 at frame 0 to about 0.58 at frame 47,999. No
  // sample is zero, so a zero found later can only come from an edit that silenced it.
  dsp::ChannelList channels(2, std::vector<float>(48'000));
  for (std::size_t i = 0; i < 48'000; ++i) channels[0][i] = channels[1][i] = 0.1f + static_cast<float>(i) * 1e-5f;
  document::DocumentTab tab = editor::testing::file_tab(0, "voice.wav");
  // The audio and markers are written into step 0 itself rather than applied as edits, so they are
  // the state that undo returns to and the history starts with one step.
  auto& file = std::get<document::SoundFile>(tab.history.steps[0].document.body);
  file.audio = std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer{std::move(channels), 48'000});
  file.markers = std::make_shared<const std::vector<Marker>>(
      std::vector<Marker>{Marker{"A", 12'000, 0, ""}, Marker{"B", 36'000, 0, ""}});
  return tab;
}

// Puts the marked second in a real editor window with the root, editor and application bindings
// all registered, so each test goes from keystroke to document.
class EditorCommandKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    ui::add_key_bindings(fx.h.app(), ui::kit::root_key_bindings());
    register_editor_key_bindings(fx.h.app());
    register_app_key_bindings(fx.h.app());
    fx.open(marked_second());
    // The focus has to be in the sound area: keys such as cmd-x, space and escape are bound there
    // and do nothing from the window's root.
    ui::focus(fx.h.window(), fx.read().area_focus_handle);
    fx.settle();
  }
  // Settles after the keystroke so that the assertions that follow read the finished edit.
  void press(std::string_view keys) {
    ui::test::press(fx.h, keys);
    fx.settle();
  }
  void select(std::uint64_t start, std::uint64_t end) {
    fx.run([&](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(start, end), cx); });
  }
  // Looks the document up again on each call, because an edit, undo or redo changes which one is
  // current. The tab must hold a sound file, since the pointer is dereferenced directly.
  const document::SoundFile& file() { return *fx.tab(0).sound_file(); }
  std::vector<std::uint64_t> marker_starts() { return editor::testing::marker_starts(file()); }
  std::vector<std::string> labels() { return editor::testing::step_labels(fx.tab(0)); }

  EditorFixture fx;
};

TEST_F(EditorCommandKeys, CutThenUndoAndRedo) {
  // Keeps the shared pointer to the opened audio. The comparisons after undo are pointer
  // comparisons, so undo must bring back this very buffer and not an equal copy.
  const auto opened = fx.tab(0).sound_file()->audio;
  select(12'000, 24'000);
  press("cmd-x");
  // Cutting 12,000 to 24,000 removes 12,000 of 48,000 frames. Marker B moves from 36,000 to 24,000
  // by the same amount.
  EXPECT_EQ(file().audio->frames(), 36'000u);
  // A point at the cut's start stays; the one after it moves with the rest.
  EXPECT_EQ(marker_starts(), (std::vector<std::uint64_t>{12'000, 24'000}));
  ASSERT_NE(fx.read().clipboard, nullptr);
  EXPECT_EQ(fx.read().clipboard->frames(), 12'000u);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Cut"}));

  press("cmd-z");
  EXPECT_EQ(file().audio, opened);
  EXPECT_EQ(marker_starts(), (std::vector<std::uint64_t>{12'000, 36'000}));
  // Undo restores the selection the cut was made with, as well as the audio and markers.
  EXPECT_EQ(fx.tab(0).view.start, 12'000u);
  EXPECT_EQ(fx.tab(0).view.end, 24'000u);
  press("cmd-shift-z");
  EXPECT_EQ(file().audio->frames(), 36'000u);
  press("cmd-z");
  EXPECT_EQ(file().audio, opened);
}

TEST_F(EditorCommandKeys, CropLearnMarkSelectAllSilenceAndTheKeysThatMakeNoStep) {
  const document::Document opened = fx.tab(0).document();
  // Keeping 0 to 24,000 leaves half a second, which is the length the noise notice reports. Marker
  // A at 12,000 survives and B at 36,000 falls outside.
  select(0, 24'000);
  press("cmd-t");
  press("shift-p");
  EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{"Noise learned from 0.5 s."});
  EXPECT_NE(fx.tab(0).noise_profile, nullptr);
  press("m");
  ASSERT_EQ(file().markers->size(), 2u);
  // The new marker spans the 24,000 kept frames and comes first in the list because it starts at
  // 0, ahead of A at 12,000.
  EXPECT_EQ((*file().markers)[0].name, "Marker 2");
  EXPECT_EQ((*file().markers)[0].start, 0u);
  EXPECT_EQ((*file().markers)[0].length, 24'000u);
  press("cmd-a");
  press("cmd-l");
  // Learning noise sets a profile on the tab but adds no step, so shift-p has no label here.
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Keep only the selection", "Marker", "Make silent"}));
  // The last frame of the second channel held about 0.34 before, so zero here shows that the
  // silence reached both the end and the second channel.
  EXPECT_EQ(file().audio->channels[1][23'999], 0.0f);

  // Looping, moving, zooming out, deselecting and hiding panels are not edits, so the history
  // keeps its four steps.
  for (const char* keys : {"l", "home", "end", "\\", "escape", "tab"}) press(keys);
  EXPECT_EQ(fx.tab(0).history.steps.size(), 4u);
  // Four steps are the opened one and three edits, so three undos lead back to the start.
  for (int undo = 0; undo < 3; ++undo) press("cmd-z");
  EXPECT_TRUE(document::Document::eq(fx.tab(0).document(), opened));
}

// The whole launch in process with a scripted save panel, and the file's commands from the menus.
class EditorCommandMenus : public testing::LaunchedEditor {
 protected:
  // The base set-up launches the application and must run first, since the tab is opened in the
  // editor it creates.
  void SetUp() override {
    LaunchedEditor::SetUp();
    on_editor([](Editor& e, EditorContext& cx) { e.open_tab(marked_second(), std::nullopt, cx); });
  }
  void select(std::uint64_t start, std::uint64_t end) {
    on_editor([&](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(start, end), cx); });
  }
  // Reads the tick from the application's current menus on each call, so a change made by a
  // command is seen.
  bool snap_ticked() {
    const auto& menus = ui::app_menus(h.app());
    const auto multitrack = std::ranges::find(menus, std::string("Multitrack"), &ui::MenuBarMenu::title);
    return std::ranges::find(multitrack->items, std::string("Snap"), &ui::MenuBarItem::title)->checked;
  }
};

TEST_F(EditorCommandMenus, TheEditEffectsMultitrackAndFileMenusReachTheCommands) {
  select(12'000, 24'000);
  choose("Edit", "Cut");
  EXPECT_EQ(tab().sound_file()->audio->frames(), 36'000u);
  // The cut left 36,000 frames, so this selection lies inside the file and drops its last 6,000.
  select(0, 30'000);
  choose("Edit", "Keep only selection");
  EXPECT_EQ(tab().sound_file()->audio->frames(), 30'000u);
  choose("Effects", "Learn noise");
  EXPECT_NE(tab().noise_profile, nullptr);
  select(0, 6'000);
  choose("Edit", "Make silent");
  // The selection's end is exclusive: 5,999 is the last frame silenced for 0 to 6,000.
  EXPECT_EQ(tab().sound_file()->audio->channels[0][5'999], 0.0f);
  choose("Edit", "Add marker");
  std::vector<std::string> labels;
  for (const auto& step : tab().history.steps) labels.emplace_back(step.label.text());
  EXPECT_EQ(labels, (std::vector<std::string>{"Opened", "Cut", "Keep only the selection", "Make silent", "Marker"}));

  // Compares with the opposite of the starting value, so the test holds whichever way the
  // preference begins. The preference and the tick must change together.
  const bool snap = snap_ticked();
  choose("Multitrack", "Snap");
  EXPECT_EQ(shell::prefs::Preferences::current(h.app()).snap, !snap);
  EXPECT_EQ(snap_ticked(), !snap);

  const std::filesystem::path list = path("markers.txt");
  // The answer is queued before the command is chosen, because the scripted panel takes it when
  // the export asks for a path.
  panels->save_answers = {list};
  choose("File", "Export markers…");
  ASSERT_EQ(panels->save_options.size(), 1u);
  EXPECT_EQ(panels->save_options[0].suggested_name, "voice markers.txt");
  h.run_until_idle();
  // The expected text comes from the exporter itself, so this checks that the file receives the
  // tab's markers at its sample rate, not how the list is formatted.
  EXPECT_EQ(read_text(list), audio::MarkerText::export_list(*tab().sound_file()->markers, 48'000));
}

}  // namespace
}  // namespace sound_app::app
