/*
 * Checks where takes are stored and what they are called. Names come from the local time and count
 * on when a file is in the way, and folders come from HOME, TMPDIR or the place of the session
 * file. The private folder is made on first use and taken again later only if it is a real folder
 * with the right mode.
 */
#include "engine/play/take_folder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fmt/format.h>

#include "base/testing/temp_folder.h"
#include "engine/play/tests/play_doubles.h"

namespace sound_app::editor::play {
namespace {

std::tm may_seventh() {
  std::tm time{};
  // tm counts years from 1900 and months from 0, so 124 and 4 mean May 2024.
  time.tm_year = 124;
  time.tm_mon = 4;
  time.tm_mday = 7;
  time.tm_hour = 14;
  time.tm_min = 3;
  time.tm_sec = 22;
  return time;
}

TEST(TakeNames, CountOnWhileTheNameIsTaken) {
  base::testing::TempFolder folder;
  const auto first = free_take_path(folder.path(), may_seventh());
  EXPECT_EQ(first, folder / "Recording 2024-05-07 14.03.22.wav");
  // A name is taken once a file has it. The plain name stands for the first take, so the count
  // begins at 2.
  base::testing::write_file(first, "x");
  EXPECT_EQ(free_take_path(folder.path(), may_seventh()), folder / "Recording 2024-05-07 14.03.22 2.wav");
  base::testing::write_file(folder / "Recording 2024-05-07 14.03.22 2.wav", "x");
  EXPECT_EQ(free_take_path(folder.path(), may_seventh()), folder / "Recording 2024-05-07 14.03.22 3.wav");
}

TEST(RecordingsFolders, LieInMusicOrBesideTheSession) {
  {
    testing::ScopedEnvironment home("HOME", "/home/someone");
    EXPECT_EQ(user_recordings_folder("Orvandel"), "/home/someone/Music/Orvandel Recordings");
  }
  {
    testing::ScopedEnvironment no_home("HOME", nullptr);
    testing::ScopedEnvironment temp("TMPDIR", "/var/tmp");
    // Without HOME the folder falls back to TMPDIR, with no Music folder in between.
    EXPECT_EQ(user_recordings_folder("Orvandel"), "/var/tmp/Orvandel Recordings");
  }
  EXPECT_EQ(recordings_folder_beside("/work/show.zsound"), std::filesystem::path("/work/Recordings"));
  // A bare file name has no parent folder to put the recordings in.
  EXPECT_EQ(recordings_folder_beside("show.zsound"), std::nullopt);
}

TEST(PrivateRecordingsFolder, IsMadeForThisUserAlone) {
  base::testing::TempFolder temp;
  testing::ScopedEnvironment tmpdir("TMPDIR", temp.path().c_str());
  const auto folder = private_recordings_folder();
  ASSERT_TRUE(folder) << folder.error().message();
  EXPECT_EQ(*folder, temp / fmt::format("sound-recordings-{}", ::getpid()));
  struct stat status{};
  ASSERT_EQ(::lstat(folder->c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  // Taking it again finds our own folder.
  EXPECT_EQ(private_recordings_folder(), folder);
}

TEST(PrivateRecordingsFolder, RefusesAnEntryThatIsNotOurs) {
  base::testing::TempFolder temp;
  testing::ScopedEnvironment tmpdir("TMPDIR", temp.path().c_str());
  const auto planted = temp / fmt::format("sound-recordings-{}", ::getpid());
  const auto elsewhere = temp / "elsewhere";
  const std::string expected = fmt::format("the recordings folder {} is not ours", planted.string());

  std::filesystem::create_directory(elsewhere);
  // The link leads to a real folder made by this same process and is refused all the same, because
  // the entry itself is a link.
  std::filesystem::create_directory_symlink(elsewhere, planted);
  auto refused = private_recordings_folder();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), expected);

  // remove() takes away the link and leaves the folder it leads to.
  std::filesystem::remove(planted);
  // Now a real folder, but with mode 0755 instead of 0700. Setting the mode explicitly keeps the
  // umask from deciding it.
  std::filesystem::create_directory(planted);
  ::chmod(planted.c_str(), 0755);
  refused = private_recordings_folder();
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), expected);

  std::filesystem::remove(planted);
  base::testing::write_file(planted, "x");
  EXPECT_FALSE(private_recordings_folder());
}

}  // namespace
}  // namespace sound_app::editor::play
