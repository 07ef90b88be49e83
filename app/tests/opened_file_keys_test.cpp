// A user's session with a WAV file from disk in the launched application: the file opened from
// the File menu, edited at the document area's keys, every step walked back, then the Edit,
// Effects, Multitrack and File menus; the last frame kept in both languages and appearances.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/launched_editor.h"
#include "app/tests/window_screenshots.h"
#include "audio/export/export_to_file.h"
#include "audio/marker_text.h"
#include "prefs/preferences_saver.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;
using session::Marker;
using Range = std::pair<std::uint64_t, std::uint64_t>;

// One second of a 48 kHz stereo ramp that is nowhere silent, with the point markers A at 12000
// and B at 36000, written as a float WAV file.
void write_marked_second(const std::filesystem::path& target) {
  dsp::ChannelList channels(2, std::vector<float>(48'000));
  for (std::size_t i = 0; i < 48'000; ++i) {
    // The left channel climbs from 0.1 to just under 0.58 and the right is its negative, so no
    // sample is zero. Each value also tells its own index, which lets the tests see which samples
    // moved.
    channels[0][i] = 0.1f + static_cast<float>(i) * 1e-5f;
    channels[1][i] = -channels[0][i];
  }
  audio::ExportMetadata metadata;
  // A length of 0 makes a point marker; the third field is the length in frames.
  metadata.markers = {Marker{"A", 12'000, 0, ""}, Marker{"B", 36'000, 0, ""}};
  const auto written = audio::export_to_file(dsp::AudioBuffer{std::move(channels), 48'000},
                                             {audio::ExportFormat::Wav{audio::PcmDepth::Float32}}, metadata, {}, target);
  ASSERT_TRUE(written.has_value()) << written.error().message();
}

// Starts each test with the marked WAV file open in the launched program and the keyboard focus in
// its document area.
class OpenedFileKeys : public testing::LaunchedEditor {
 protected:
  // The order matters: the launch gives the window and the scripted panels, the file must exist
  // before the open panel answers with it, and the area can take the focus only once a document is
  // in view.
  void SetUp() override {
    LaunchedEditor::SetUp();
    write_marked_second(wav);
    open_from_file_menu(wav);
    // Where the user clicks into the waveform before typing.
    ui::focus(*window, editor().area_focus_handle);
    h.run_until_idle();
  }
  // The language is global to the process, so it is put back to English for whichever test runs
  // next.
  void TearDown() override { l10n::ui_language = 0; }

  // Sets the selection on the editor directly, which gives exact frames where a mouse drag would
  // depend on the zoom.
  void select(std::uint64_t start, std::uint64_t end) {
    on_editor([&](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(start, end), cx); });
  }
  const document::SoundFile& file() { return *tab().sound_file(); }
  std::vector<std::uint64_t> marker_starts() { return editor::testing::marker_starts(file()); }
  std::vector<std::string> labels() { return editor::testing::step_labels(tab()); }
  Range selection() { return {tab().view.start, tab().view.end}; }
  // Pending saves are flushed first, so the text read back includes the change just made.
  std::string saved_preferences() {
    shell::prefs::flush_preferences_saves(h.app());
    return read_text(path("home") / ".local/share/hu.zorvik.sound/preferences.json");
  }

  const std::filesystem::path wav = path("voice.wav");
};

TEST_F(OpenedFileKeys, EditedAtTheKeysWalkedBackAndEditedFromTheMenus) {
  // Kept as the reference for every walk back through the history below.
  const document::Document opened = tab().document();
  ASSERT_EQ(file().audio->frames(), 48'000u);
  ASSERT_EQ(file().audio->channels.size(), 2u);
  EXPECT_EQ(marker_starts(), (std::vector<std::uint64_t>{12'000, 36'000}));
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});

  select(12'000, 24'000);
  EXPECT_TRUE(press_keys("cmd-x"));
  EXPECT_EQ(file().audio->frames(), 36'000u);
  // A point at the cut's start stays; the one after the cut moves back with the samples.
  EXPECT_EQ(marker_starts(), (std::vector<std::uint64_t>{12'000, 24'000}));
  // Frame 12,000 now holds what was frame 24,000, about 0.34. The expected value repeats the
  // ramp's float arithmetic and the file stores floats, so exact equality holds.
  EXPECT_EQ(file().audio->channels[0][12'000], 0.1f + 24'000 * 1e-5f);
  ASSERT_NE(editor().clipboard, nullptr);
  EXPECT_EQ(editor().clipboard->frames(), 12'000u);
  EXPECT_EQ(editor().clipboard->channels[0][0], 0.1f + 12'000 * 1e-5f);
  // The cut leaves an empty selection at the place the samples were taken from.
  EXPECT_EQ(selection(), Range(12'000, 12'000));
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Cut"}));

  EXPECT_TRUE(press_keys("cmd-z"));
  EXPECT_TRUE(document::Document::eq(tab().document(), opened));
  EXPECT_EQ(marker_starts(), (std::vector<std::uint64_t>{12'000, 36'000}));
  // Undo brings back the selection as well as the samples and markers; redo collapses it again.
  EXPECT_EQ(selection(), Range(12'000, 24'000));
  EXPECT_TRUE(press_keys("cmd-shift-z"));
  EXPECT_EQ(file().audio->frames(), 36'000u);
  EXPECT_EQ(selection(), Range(12'000, 12'000));
  EXPECT_TRUE(press_keys("cmd-z"));
  EXPECT_TRUE(document::Document::eq(tab().document(), opened));

  select(0, 24'000);
  // Cropping to 0–24,000 keeps A at 12,000 and loses B at 36,000. It also replaces the undone cut
  // in the history, so "Cut" is missing from the labels checked later.
  EXPECT_TRUE(press_keys("cmd-t"));
  EXPECT_EQ(file().audio->frames(), 24'000u);
  EXPECT_EQ(marker_starts(), std::vector<std::uint64_t>{12'000});
  EXPECT_TRUE(press_keys("shift-p"));
  // 24,000 frames at 48 kHz are 0.5 s. The profile is kept on the tab and makes no step, so the
  // history stays at "Opened" and the crop.
  EXPECT_EQ(notice(), "Noise learned from 0.5 s.");
  EXPECT_NE(tab().noise_profile, nullptr);
  EXPECT_EQ(tab().history.steps.size(), 2u);
  EXPECT_TRUE(press_keys("m"));
  // The selection still covers the whole file, so the new marker gets a length of 24,000 instead
  // of being a point, and it stands before A because it starts at 0.
  ASSERT_EQ(file().markers->size(), 2u);
  EXPECT_EQ((*file().markers)[0].name, "Marker 2");
  EXPECT_EQ((*file().markers)[0].start, 0u);
  EXPECT_EQ((*file().markers)[0].length, 24'000u);
  EXPECT_TRUE(press_keys("cmd-a"));
  EXPECT_EQ(selection(), Range(0, 24'000));
  EXPECT_TRUE(press_keys("cmd-l"));
  for (const auto& channel : file().audio->channels) {
    // The ramp had no zeros, so a count equal to the length shows that every frame of the channel
    // was silenced.
    EXPECT_EQ(std::ranges::count(channel, 0.0f), 24'000);
  }
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Keep only the selection", "Marker", "Make silent"}));

  // Keys that play, move, zoom, cancel and show make no step.
  const bool looped = shell::prefs::Preferences::current(h.app()).loop_playback;
  EXPECT_TRUE(press_keys("l"));
  // The expected value is the opposite of the one read before the key, so the check doesn't depend
  // on the default.
  EXPECT_NE(saved_preferences().find(looped ? R"("loop_playback": false)" : R"("loop_playback": true)"),
            std::string::npos);
  EXPECT_TRUE(press_keys("end"));
  EXPECT_EQ(editor().play.play_position, 24'000u);
  EXPECT_TRUE(press_keys("home"));
  EXPECT_EQ(editor().play.play_position, 0u);
  EXPECT_TRUE(press_keys("\\"));
  EXPECT_EQ(tab().view_start, 0.0);
  // The file is down to 24,000 frames, yet the fit spreads 48,000 over 96 % of the width: a view
  // 1,000 pixels wide would get 50 frames per pixel.
  EXPECT_NEAR(tab().frames_per_pixel, 48'000 / (tab().view_width * 0.96), 1e-3) << "a second at least";
  EXPECT_TRUE(press_keys("escape"));
  EXPECT_EQ(selection(), Range(0, 0));
  const bool panels_shown = editor().show_panels;
  EXPECT_TRUE(press_keys("tab"));
  EXPECT_EQ(editor().show_panels, !panels_shown);
  EXPECT_EQ(tab().history.steps.size(), 4u);
  // Three edits after "Opened" put the current step at index 3, so exactly three undos lead back
  // to the opened document.
  EXPECT_EQ(tab().history.current, 3u);

  for (int undo = 0; undo < 3; ++undo) EXPECT_TRUE(press_keys("cmd-z"));
  EXPECT_TRUE(document::Document::eq(tab().document(), opened));
  EXPECT_EQ(marker_starts(), (std::vector<std::uint64_t>{12'000, 36'000}));
  // Showing or hiding the panels is outside the history, so the undos left it alone and the key
  // has to be pressed again.
  EXPECT_TRUE(press_keys("tab"));
  EXPECT_EQ(editor().show_panels, panels_shown);

  // Then the menus.
  select(12'000, 24'000);
  choose("Edit", "Cut");
  EXPECT_EQ(file().audio->frames(), 36'000u);
  select(0, 30'000);
  choose("Edit", "Keep only selection");
  EXPECT_EQ(file().audio->frames(), 30'000u);
  choose("Effects", "Learn noise");
  // 30,000 frames are 0.625 s, shown with one decimal.
  EXPECT_EQ(notice(), "Noise learned from 0.6 s.");
  select(0, 6'000);
  choose("Edit", "Make silent");
  // The end of a selection is exclusive: 5,999 is the last frame silenced and 6,000 the first left
  // as it was.
  EXPECT_EQ(file().audio->channels[1][5'999], 0.0f);
  EXPECT_NE(file().audio->channels[1][6'000], 0.0f);
  choose("Edit", "Add marker");
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Cut", "Keep only the selection", "Make silent", "Marker"}));

  const bool snap = shell::prefs::Preferences::current(h.app()).snap;
  choose("Multitrack", "Snap");
  EXPECT_EQ(shell::prefs::Preferences::current(h.app()).snap, !snap);
  EXPECT_NE(saved_preferences().find(snap ? R"("snap": false)" : R"("snap": true)"), std::string::npos);

  // The list is proposed beside the file it was opened from.
  const std::filesystem::path list = path("voice markers.txt");
  // The scripted panel needs its answer in place before the menu item asks for a file.
  panels->save_answers = {list};
  choose("File", "Export markers…");
  ASSERT_EQ(panels->save_options.size(), 1u);
  EXPECT_EQ(panels->save_options[0].folder, wav.parent_path());
  EXPECT_EQ(panels->save_options[0].suggested_name, "voice markers.txt");
  EXPECT_EQ(read_text(list), audio::MarkerText::export_list(*file().markers, 48'000));
  EXPECT_EQ(labels().size(), 5u) << "writing the list is no step";

  testing::save_window_screenshots(h, "opened-file-keys", "after-menus");
}

}  // namespace
}  // namespace sound_app::app
