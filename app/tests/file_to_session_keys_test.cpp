// A user's way from a saved WAV file into a session in the launched application: a range
// dragged in the waveform, copied and pasted at the keys, every edit walked back; then the
// file put into a new session, its clip split and the right part deleted, a track added, the
// view zoomed and the two tabs switched, with the real wave and tracks areas taking the
// pointer. The last frame is kept in both languages and appearances.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "app/tests/launched_editor.h"
#include "app/tests/window_screenshots.h"
#include "audio/export/export_to_file.h"
#include "editor/area/tracks_geometry.h"
#include "editor/area/wave_geometry.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;
using Range = std::pair<std::uint64_t, std::uint64_t>;

// Each frame the test points at lies on a whole pixel or an exact fraction of one.
constexpr double kFramesPerPixel = 64.0;

// One second of a 48 kHz stereo ramp, nowhere silent, saved as a float WAV file.
void write_second(const std::filesystem::path& target) {
  dsp::ChannelList channels(2, std::vector<float>(48'000));
  for (std::size_t i = 0; i < 48'000; ++i) {
    channels[0][i] = 0.1f + static_cast<float>(i) * 1e-5f;
    channels[1][i] = 0.05f;
  }
  const auto written = audio::export_to_file(dsp::AudioBuffer{std::move(channels), 48'000},
                                             {audio::ExportFormat::Wav{audio::PcmDepth::Float32}}, {}, {}, target);
  ASSERT_TRUE(written.has_value()) << written.error().message();
}

class FileToSessionKeys : public testing::LaunchedEditor {
 protected:
  void SetUp() override {
    LaunchedEditor::SetUp();
    write_second(wav);
    open_from_file_menu(wav);
    ASSERT_TRUE(tab().history.clean());
    zoom_to_whole_pixels();
  }
  void TearDown() override { l10n::ui_language = 0; }

  // The view from frame 0 at 64 frames a pixel, as the zoom keys might leave it.
  void zoom_to_whole_pixels() {
    on_editor([](Editor& e, EditorContext& cx) {
      document::DocumentTab& active = *e.active();
      active.view_fitted = true;
      active.view_start = 0;
      active.frames_per_pixel = kFramesPerPixel;
      cx.notify();
    });
  }
  // The window point over `frame` at `y` px below the document area's top; `header` px of
  // track headers come first in a session.
  ui::Point at_frame(std::uint64_t frame, float y, float header = 0) {
    const ui::Bounds area = editor().area_bounds->value();
    const double pixels = (static_cast<double>(frame) - tab().view_start) / tab().frames_per_pixel;
    return {area.left() + header + static_cast<float>(pixels), area.top() + y};
  }
  ui::Point in_lanes(std::uint64_t frame) { return at_frame(frame, editor::kLanesTop + 40); }
  ui::Point on_track(std::size_t row, std::uint64_t frame) {
    return at_frame(frame, editor::kTracksRulerHeight + editor::kTrackRowHeight * (static_cast<float>(row) + 0.5f),
                    editor::kTrackHeaderWidth);
  }
  ui::Point on_ruler(std::uint64_t frame) {
    return at_frame(frame, editor::kTracksRulerHeight / 2, editor::kTrackHeaderWidth);
  }

  std::vector<std::string> labels() { return editor::testing::step_labels(tab()); }
  std::string current_label() { return std::string(tab().history.current_step().label.text()); }
  Range selection() { return {tab().view.start, tab().view.end}; }
  const dsp::AudioBuffer& samples() { return *tab().sound_file()->audio; }
  // The (start, length) of each clip of track `row`.
  std::vector<Range> clips(std::size_t row) {
    std::vector<Range> out;
    for (const session::Clip& clip : tab().session()->tracks[row].clips) out.emplace_back(clip.start, clip.length);
    return out;
  }

  const std::filesystem::path wav = path("voice.wav");
};

TEST_F(FileToSessionKeys, CopyPasteAndDeleteInTheFileThenSplitAndDeleteAClipInItsSession) {
  const document::Document opened = tab().document();
  const std::uint32_t file_tab = tab().id;

  // A range dragged across the lanes.
  mouse_down(in_lanes(5'000));
  EXPECT_EQ(selection(), Range(5'000, 5'000));
  mouse_drag(in_lanes(15'000));
  mouse_up(in_lanes(15'000));
  EXPECT_EQ(selection(), Range(5'000, 15'000));

  EXPECT_TRUE(press_keys("cmd-c"));
  EXPECT_EQ(notice(), "Copied.");
  ASSERT_NE(editor().clipboard, nullptr);
  const auto copied = editor().clipboard;
  EXPECT_EQ(copied->frames(), 10'000u);
  EXPECT_EQ(copied->channels[0][0], samples().channels[0][5'000]);
  EXPECT_EQ(labels(), std::vector<std::string>{"Opened"});

  click(in_lanes(30'000));
  EXPECT_EQ(selection(), Range(30'000, 30'000));
  EXPECT_TRUE(press_keys("cmd-v"));
  EXPECT_EQ(samples().frames(), 58'000u);
  EXPECT_EQ(selection(), Range(30'000, 40'000));
  EXPECT_EQ(samples().channels[0][30'000], copied->channels[0][0]);
  EXPECT_EQ(samples().channels[0][40'000], 0.1f + 30'000 * 1e-5f) << "the rest moved on by the copy";
  EXPECT_EQ(current_label(), "Paste");

  EXPECT_TRUE(press_keys("cmd-shift-v"));
  EXPECT_EQ(samples().frames(), 58'000u);
  EXPECT_EQ(selection(), Range(30'000, 40'000));
  EXPECT_EQ(samples().channels[1][30'000], 0.1f) << "the copy mixed over the pasted copy";
  EXPECT_EQ(samples().channels[1][40'000], 0.05f);
  EXPECT_EQ(current_label(), "Paste over");

  EXPECT_TRUE(press_keys("backspace"));
  EXPECT_EQ(samples().frames(), 48'000u);
  EXPECT_EQ(selection(), Range(30'000, 30'000));
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Paste", "Paste over", "Delete"}));

  for (int undo = 0; undo < 3; ++undo) EXPECT_TRUE(press_keys("cmd-z"));
  EXPECT_TRUE(document::Document::eq(tab().document(), opened));
  EXPECT_TRUE(tab().history.clean());
  EXPECT_EQ(editor().clipboard, copied) << "undo leaves the clipboard alone";

  // The saved file goes into a new session, at the start of its first track.
  EXPECT_TRUE(press_keys("0"));
  ASSERT_TRUE(tab().is_session());
  EXPECT_EQ(tab().name, "Untitled session.zsound");
  EXPECT_EQ(editor().tabs.size(), 2u);
  EXPECT_EQ(labels(), (std::vector<std::string>{"Opened", "Insert audio"}));
  ASSERT_EQ(tab().session()->tracks.size(), 2u);
  EXPECT_EQ(clips(0), std::vector<Range>{Range(0, 48'000)});
  EXPECT_TRUE(clips(1).empty());
  const std::uint64_t clip_id = tab().session()->tracks[0].clips[0].id;
  zoom_to_whole_pixels();

  click(on_track(0, 10'000));
  EXPECT_EQ(tab().view.selected_clips, std::vector<std::uint64_t>{clip_id});
  EXPECT_EQ(current_label(), "Insert audio") << "a click moves nothing";
  click(on_ruler(24'000));
  EXPECT_EQ(editor().play.play_position, 24'000u);
  EXPECT_EQ(tab().view.selected_clips, std::vector<std::uint64_t>{clip_id});

  EXPECT_TRUE(press_keys("cmd-k"));
  EXPECT_EQ(current_label(), "Split");
  ASSERT_EQ(clips(0), (std::vector<Range>{Range(0, 24'000), Range(24'000, 24'000)}));
  const std::uint64_t right = tab().session()->tracks[0].clips[1].id;
  EXPECT_NE(right, clip_id);
  EXPECT_EQ(tab().view.selected_clips, std::vector<std::uint64_t>{right});

  EXPECT_TRUE(press_keys("backspace"));
  EXPECT_EQ(current_label(), "Delete clip");
  EXPECT_EQ(clips(0), std::vector<Range>{Range(0, 24'000)});
  EXPECT_TRUE(tab().view.selected_clips.empty());

  choose("Multitrack", "Add track");
  EXPECT_EQ(current_label(), "Add track");
  // Right after the track of the clip clicked, and selected.
  ASSERT_EQ(tab().session()->tracks.size(), 3u);
  EXPECT_EQ(tab().session()->tracks[1].name, "Track 3");
  EXPECT_TRUE(tab().session()->tracks[1].clips.empty());
  EXPECT_EQ(tab().view.selected_track, tab().session()->tracks[1].id);
  EXPECT_EQ(clips(0), std::vector<Range>{Range(0, 24'000)});

  // Zooming in keeps the playhead on its pixel.
  const double playhead_px = (24'000 - tab().view_start) / tab().frames_per_pixel;
  ASSERT_LT(playhead_px, tab().view_width);
  EXPECT_TRUE(press_keys("cmd-="));
  EXPECT_EQ(tab().frames_per_pixel, kFramesPerPixel / 2);
  EXPECT_EQ((24'000 - tab().view_start) / tab().frames_per_pixel, playhead_px);
  EXPECT_EQ(tab().history.steps.size(), 5u) << "zooming is no step";

  const std::uint32_t session_tab = tab().id;
  EXPECT_TRUE(press_keys("9"));
  EXPECT_EQ(tab().id, file_tab);
  EXPECT_TRUE(press_keys("0"));
  EXPECT_EQ(tab().id, session_tab);
  EXPECT_EQ(editor().tabs.size(), 2u) << "the session open already";

  for (int undo = 0; undo < 3; ++undo) EXPECT_TRUE(press_keys("cmd-z"));
  EXPECT_EQ(current_label(), "Insert audio");
  EXPECT_EQ(tab().session()->tracks.size(), 2u);
  EXPECT_EQ(clips(0), std::vector<Range>{Range(0, 48'000)});
  EXPECT_EQ(tab().session()->tracks[0].clips[0].id, clip_id);

  testing::save_window_screenshots(h, "file-to-session-keys", "session-after-undo");
}

}  // namespace
}  // namespace sound_app::app
