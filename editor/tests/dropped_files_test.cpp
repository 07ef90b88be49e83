// Files dropped on the editor window: inserted into the session under the pointer, opened as
// documents of their own, or refused one notice each.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/export/export_to_file.h"
#include "base/testing/temp_folder.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

constexpr const char* kRefused = "This kind of file cannot be opened here.";

class DroppedFiles : public ::testing::Test {
 protected:
  std::filesystem::path wav(const std::string& name, std::size_t frames = 4800) {
    const std::filesystem::path path = folder.path() / name;
    const dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48000, 1, frames);
    if (!audio::export_to_file(audio, audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int16}}, {}, {},
                               path)) {
      ADD_FAILURE() << "cannot write " << path;
    }
    return path;
  }
  std::filesystem::path text_file(const std::string& name) {
    const std::filesystem::path path = folder.path() / name;
    std::ofstream(path) << "not audio";
    return path;
  }
  void drop(std::vector<std::filesystem::path> paths) {
    f.run([&](Editor& e, EditorContext& cx) { e.on_files_dropped(std::move(paths), cx); });
  }
  // A session of two empty tracks (ids 7 and 8) whose area starts at window y 50; the pointer
  // was last at window y `pointer_y`, the playhead at frame 1000.
  void open_session(float pointer_y) {
    f.open(testing::session_of_clips({{}, {}}));
    f.update([&](Editor& e, EditorContext&) {
      *e.area_bounds = ui::Bounds{{100, 50}, {1000, 500}};
      e.last_pointer = ui::Point{400, pointer_y};
      e.play.play_position = 1000;
    });
  }
  const document::DocumentTab& shown() { return f.read().tabs.at(f.read().active_tab.value()); }

  base::testing::TempFolder folder;
  EditorFixture f;
};

TEST_F(DroppedFiles, OnAFileAudioOpensByItsLowerCasedExtensionAndTheRestIsRefused) {
  f.open(testing::file_tab(480));
  drop({wav("take.WAV"), text_file("notes.txt"), text_file(".wav")});
  ASSERT_EQ(f.read().tabs.size(), 2u);
  EXPECT_EQ(shown().name, "take.WAV");
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{kRefused, kRefused}));
  for (const Toast& toast : f.notices.shown) EXPECT_TRUE(toast.error);
}

TEST_F(DroppedFiles, AudioDroppedOnASessionGoesIntoTheRowUnderThePointerAtThePlayhead) {
  open_session(50 + 44 + 150);  // row 1
  drop({wav("one.wav"), text_file("notes.txt"), wav("two.wav", 2400)});
  EXPECT_TRUE(f.notices.shown.empty());
  const session::Session& session = *shown().session();
  ASSERT_EQ(session.tracks.size(), 2u);
  EXPECT_TRUE(session.tracks[0].clips.empty());
  ASSERT_EQ(session.tracks[1].clips.size(), 2u);
  for (const session::Clip& clip : session.tracks[1].clips) EXPECT_EQ(clip.start, 1000u);
  EXPECT_EQ(f.read().tabs.size(), 1u);
}

TEST_F(DroppedFiles, AudioDroppedBelowTheRowsGetsATrackOfItsOwn) {
  open_session(50 + 44 + 250);
  drop({wav("one.wav")});
  const session::Session& session = *shown().session();
  ASSERT_EQ(session.tracks.size(), 3u);
  EXPECT_EQ(session.tracks[2].clips.size(), 1u);
}

TEST_F(DroppedFiles, ASessionFileAloneOpensAsADocumentOfItsOwn) {
  open_session(50 + 44 + 50);
  drop({folder.path() / "other.zsound"});
  // It is opened, not inserted and not refused: the missing file tells so.
  ASSERT_EQ(f.notices.shown.size(), 1u);
  EXPECT_NE(f.notices.shown[0].message, kRefused);
  EXPECT_TRUE(shown().session()->tracks[0].clips.empty());
}

}  // namespace
}  // namespace sound_app::editor
