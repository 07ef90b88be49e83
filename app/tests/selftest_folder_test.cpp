/*
 * Asks for self-test folders inside the test's own folder and checks what is made, what is
 * replaced and what is refused. The refusal tests first put something at the exact path the
 * function will use, then check that its contents are still there.
 */
#include "app/selftest_folder.h"

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/testing/file_test_folder.h"

namespace sound_app::app {
namespace {

class SelftestFolderTest : public base::testing::FileTestFolder {
 protected:
  // The process id is part of the name, so process 4242 gets "sound-selftest-session-4242" for the
  // tag "session".
  std::filesystem::path expected(std::string_view tag) const {
    return folder_ / ("sound-selftest-" + std::string(tag) + "-" + std::to_string(::getpid()));
  }
};

TEST_F(SelftestFolderTest, MakesAnOwnerOnlyFolderAndReplacesOurOwnLeftover) {
  const auto made = selftest_folder("session", folder_);
  ASSERT_TRUE(made) << made.error();
  EXPECT_EQ(*made, expected("session"));
  struct stat info {};
  // lstat looks at the entry itself, so a link in place of the folder would not pass for one. The
  // mask leaves just the permission bits of the mode.
  ASSERT_EQ(::lstat(made->c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
  write_text(*made / "Welcome.wav", "left over");
  const auto again = selftest_folder("session", folder_);
  ASSERT_TRUE(again) << again.error();
  EXPECT_TRUE(std::filesystem::is_empty(*again));
}

TEST_F(SelftestFolderTest, APlantedLinkOrFileIsRefusedAndItsTargetLeftAlone) {
  std::filesystem::create_directory(path("victim"));
  write_text(path("victim") / "precious", "keep me");
  std::filesystem::create_directory_symlink(path("victim"), expected("project"));
  const auto linked = selftest_folder("project", folder_);
  // Following the link while clearing out a leftover would delete the victim's file; the text
  // check below shows that it did not happen.
  ASSERT_FALSE(linked);
  EXPECT_EQ(linked.error(), "the temporary folder " + expected("project").string() + " is not ours");
  EXPECT_EQ(read_text(path("victim") / "precious"), "keep me");

  write_text(expected("session"), "a file");
  EXPECT_FALSE(selftest_folder("session", folder_));
  EXPECT_EQ(read_text(expected("session")), "a file");
}

TEST_F(SelftestFolderTest, AFolderOfAnotherUserIsRefused) {
  // Only root may give a folder away with chown, so the case is skipped for other users.
  if (::geteuid() != 0) {
    GTEST_SKIP() << "making a folder of another user needs root";
  }
  std::filesystem::create_directory(expected("session"));
  write_text(expected("session") / "theirs", "theirs");
  ASSERT_EQ(::chown(expected("session").c_str(), 65534, 65534), 0);
  EXPECT_FALSE(selftest_folder("session", folder_));
  EXPECT_EQ(read_text(expected("session") / "theirs"), "theirs");
}

}  // namespace
}  // namespace sound_app::app
