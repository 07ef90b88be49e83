/*
 * Checks that a rename succeeds onto a free name and is refused with EEXIST onto a taken one. Each
 * test gets a new scratch folder whose "from" folder holds one file, and the place where that file
 * is found afterwards tells whether the move took place.
 */
#include "platform/rename_no_replace.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fstream>

#include <unistd.h>

namespace platform {
namespace {

namespace fs = std::filesystem;

class RenameNoReplace : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test programs running at the same time apart; remove_all clears what an
    // earlier run with the same id left behind.
    root_ = fs::temp_directory_path() / fs::path("orv-rename-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_ / "from");
    std::ofstream(root_ / "from" / "inside") << "kept";
  }
  void TearDown() override { fs::remove_all(root_); }
  fs::path root_;
};

TEST_F(RenameNoReplace, MovesAFolderToAFreeName) {
  EXPECT_EQ(rename_no_replace(root_ / "from", root_ / "to"), 0);
  EXPECT_FALSE(fs::exists(root_ / "from"));
  EXPECT_TRUE(fs::exists(root_ / "to" / "inside"));
}

TEST_F(RenameNoReplace, NeverReplacesAnExistingName) {
  for (const bool target_is_folder : {true, false}) {
    SCOPED_TRACE(target_is_folder ? "folder" : "file");
    const fs::path target = root_ / (target_is_folder ? "taken-folder" : "taken-file");
    if (target_is_folder) {
      // This folder is empty, the case in which a plain POSIX rename would succeed and replace it.
      fs::create_directory(target);
    } else {
      std::ofstream(target) << "other";
    }
    EXPECT_EQ(rename_no_replace(root_ / "from", target), EEXIST);
    // The source must survive the first round, because the second round uses it again.
    EXPECT_TRUE(fs::exists(root_ / "from" / "inside"));
    EXPECT_FALSE(fs::exists(target / "inside"));
  }
}

}  // namespace
}  // namespace platform
