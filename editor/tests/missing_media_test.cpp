// Finding a session's missing media again by their contents, from the status bar's chip.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/export/export_to_file.h"
#include "base/testing/temp_folder.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
namespace fs = std::filesystem;

class MissingMedia : public ::testing::Test {
 protected:
  // A WAV of `frames` frames at `level`: the same frames and another level give a file of the
  // same size with other audio.
  fs::path write(const fs::path& path, std::size_t frames, float level) {
    fs::create_directories(path.parent_path());
    dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48000, 1, frames);
    std::ranges::fill(audio.channels[0], level);
    if (!audio::export_to_file(audio, audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int16}}, {}, {},
                               path)) {
      ADD_FAILURE() << "cannot write " << path;
    }
    return path;
  }
  // Media `id` recorded at `recorded` with the fingerprint of such a WAV.
  session::MediaRef media(std::uint64_t id, const fs::path& recorded, std::size_t frames, float level) {
    const fs::path sample = write(scratch.path() / ("sample" + std::to_string(id) + ".wav"), frames, level);
    session::MediaRef ref = testing::media_ref(id, recorded, frames);
    ref.fingerprint = *session::Fingerprint::of_file(sample);
    fs::remove(sample);
    return ref;
  }
  // A session saved as `path` (none: unsaved) whose media are all missing.
  void open(std::vector<session::MediaRef> refs, std::optional<fs::path> path) {
    document::DocumentTab tab = testing::session_of_clips({{}});
    auto& session = std::get<session::Session>(tab.history.steps[0].document.body);
    session.media = session::SharedList<session::MediaRef>(refs);
    tab.missing_media.clear();
    for (const session::MediaRef& ref : refs) tab.missing_media.push_back(ref.id);
    tab.path = std::move(path);
    f.open(std::move(tab));
  }
  void find() { f.run([](Editor& e, EditorContext& cx) { e.find_missing_files(cx); }); }
  const session::MediaRef& ref(std::size_t index) { return f.tab(0).session()->media[index]; }

  base::testing::TempFolder folder;   // where the session is
  base::testing::TempFolder scratch;  // where the media were
  EditorFixture f;
};

TEST_F(MissingMedia, AMovedFileInTheSessionsFolderIsFoundAndRepointed) {
  open({media(1, scratch.path() / "old" / "voice.wav", 480, 0.5f)}, folder.path() / "show.zsound");
  const fs::path moved = write(folder.path() / "takes" / "voice.wav", 480, 0.5f);
  write(folder.path() / "voice-copy.wav", 480, 0.5f);  // the same audio under another name loses
  find();
  EXPECT_EQ(ref(0).path, moved);
  EXPECT_EQ(ref(0).relative, fs::path("takes/voice.wav"));
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), "Find files");
  EXPECT_EQ(f.tab(0).history.steps.size(), 2u);
  EXPECT_TRUE(f.panels->open_options.empty());
}

TEST_F(MissingMedia, ARenamedCopyIsFoundByItsContents) {
  open({media(1, scratch.path() / "voice.wav", 480, 0.5f)}, folder.path() / "show.zsound");
  const fs::path renamed = write(folder.path() / "renamed.wav", 480, 0.5f);
  write(folder.path() / "voice.wav", 480, 0.25f);  // the recorded name, other audio of the same size
  find();
  EXPECT_EQ(ref(0).path, renamed);
}

TEST_F(MissingMedia, OfTwoMediaTheFoundOneIsRepointedWithoutAPrompt) {
  open({media(1, scratch.path() / "a.wav", 480, 0.5f), media(2, scratch.path() / "b.wav", 960, 0.5f)},
       folder.path() / "show.zsound");
  const fs::path found = write(folder.path() / "b.wav", 960, 0.5f);
  find();
  EXPECT_EQ(ref(0).path, scratch.path() / "a.wav");
  EXPECT_EQ(ref(1).path, found);
  EXPECT_EQ(f.tab(0).history.steps.size(), 2u);
  EXPECT_TRUE(f.panels->open_options.empty());
}

TEST_F(MissingMedia, NothingFoundAsksForOneFileAndRefusesOtherAudio) {
  open({media(1, scratch.path() / "voice.wav", 480, 0.5f)}, folder.path() / "show.zsound");
  write(folder.path() / "a" / "b" / "c" / "d" / "e" / "voice.wav", 480, 0.5f);  // five levels down
  f.panels->open_answers.push_back(std::vector<fs::path>{write(scratch.path() / "other.wav", 480, 0.25f)});
  find();
  ASSERT_EQ(f.panels->open_options.size(), 1u);
  EXPECT_TRUE(f.panels->open_options[0].files);
  EXPECT_FALSE(f.panels->open_options[0].folders);
  EXPECT_FALSE(f.panels->open_options[0].multiple);
  EXPECT_EQ(f.tab(0).history.steps.size(), 1u);
  ASSERT_FALSE(f.notices.shown.empty());
  EXPECT_TRUE(f.notices.shown[0].error);
  EXPECT_EQ(f.notices.shown[0].message, "That file holds different audio; choose the original.");
  // Its id went off the list and its loading put it back.
  EXPECT_EQ(f.tab(0).missing_media, (std::vector<std::uint64_t>{1}));
}

TEST_F(MissingMedia, TheChosenOriginalIsAccepted) {
  open({media(1, scratch.path() / "voice.wav", 480, 0.5f)}, std::nullopt);
  const fs::path chosen = write(folder.path() / "found.wav", 480, 0.5f);
  f.panels->open_answers.push_back(std::vector<fs::path>{chosen});
  find();  // an unsaved session searches only the media's old folder
  EXPECT_EQ(ref(0).path, chosen);
  EXPECT_FALSE(ref(0).relative);
  EXPECT_TRUE(f.notices.shown.empty());
  EXPECT_TRUE(f.tab(0).missing_media.empty());  // loaded from its new place
}

TEST_F(MissingMedia, CancellingThePromptChangesNothing) {
  open({media(1, scratch.path() / "voice.wav", 480, 0.5f)}, folder.path() / "show.zsound");
  find();
  EXPECT_EQ(f.panels->open_options.size(), 1u);
  EXPECT_EQ(f.tab(0).history.steps.size(), 1u);
  EXPECT_EQ(f.tab(0).missing_media, (std::vector<std::uint64_t>{1}));
}

TEST_F(MissingMedia, ASingleFileHasNothingToFind) {
  f.open(testing::file_tab(480));
  find();
  EXPECT_TRUE(f.panels->open_options.empty());
  f.run([](Editor& e, EditorContext& cx) { e.apply_found_files({{1, "/x.wav"}}, cx); });
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"That did not work."}));
}

}  // namespace
}  // namespace sound_app::editor
