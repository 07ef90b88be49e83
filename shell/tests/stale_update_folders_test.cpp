/*
 * Runs the sweep for stale update folders against a real temporary tree and checks what goes and
 * what stays. The sweep tests build entries under `temp`, set their modification times relative to
 * one fixed `now`, call `remove` and then look at the disk. `outside` stands for data beyond the
 * swept folder: links lead to it, and its keep.txt has to survive. Ages must be set after a
 * folder's own entries are made, since adding an entry renews the folder's modification time.
 */
#include "shell/update/stale_update_folders.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>

#include "base/testing/temp_folder.h"

namespace shell::update {
namespace {

namespace fs = std::filesystem;
using std::chrono::seconds;

constexpr std::string_view kDigits = "0123456789abcdef";

class StaleFoldersTest : public ::testing::Test {
 protected:
  base::testing::TempFolder folder;
  const fs::path temp = folder.path() / "tmp";
  const fs::path outside = folder.path() / "outside";
  const std::chrono::system_clock::time_point now = std::chrono::system_clock::now();

  void SetUp() override {
    fs::create_directories(temp);
    fs::create_directories(outside);
    std::ofstream(outside / "keep.txt") << "keep";
  }

  // Sets the modification time of `path` itself (not a link's target) to `age` before now.
  void age(const fs::path& path, seconds age) const {
    // With the fraction of a second dropped, a folder aged 600 reads as 600 to just under 601
    // seconds old, and one aged 599 stays below 600, so the two sides of the limit cannot blur.
    const auto when = std::chrono::system_clock::to_time_t(now - age);
    const timespec times[2] = {{when, 0}, {when, 0}};
    // Following the link would age `outside` and leave the link itself fresh.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
  }

  fs::path stale_folder(std::string_view name, seconds folder_age = seconds(3600)) const {
    const fs::path path = temp / name;
    fs::create_directories(path / "inner");
    std::ofstream(path / "inner" / "part.bin") << "data";
    // Comes last and touches the outer folder alone; `inner` keeps a fresh time, so a removal
    // shows that the outer folder's age decides.
    age(path, folder_age);
    return path;
  }

  void remove(const BeforeOpen& before_open = {}) const {
    remove_stale_update_folders(temp, "zorvik-sound", now, before_open);
  }
};

TEST_F(StaleFoldersTest, NamesAreThePrefixAndSixteenHexDigits) {
  const std::string prefix = "zorvik-sound-update-";
  const std::pair<std::string, bool> rows[] = {
      {prefix + std::string(kDigits), true},
      {prefix + "0123456789ABCDEF", true},
      {prefix + "0123456789abcde", false},
      {prefix + "0123456789abcdef0", false},
      {prefix + "0123456789abcdeg", false},
      {"zorvik-sound-update0123456789abcdef", false},
      {"other-update-0123456789abcdef", false},
  };
  for (const auto& [name, matches] : rows) {
    EXPECT_EQ(is_update_folder_name(name, prefix), matches) << name;
  }
}

TEST_F(StaleFoldersTest, RemovesOnlyMatchingFoldersOldEnough) {
  const fs::path young = stale_folder("zorvik-sound-update-1111111111111111", seconds(599));
  const fs::path old = stale_folder("zorvik-sound-update-2222222222222222", seconds(600));
  const fs::path upper = stale_folder("zorvik-sound-update-ABCDEF0123456789");
  // A time one hour ahead gives a negative age, which must not count as old.
  const fs::path future = stale_folder("zorvik-sound-update-3333333333333333", seconds(-3600));
  const fs::path short_name = stale_folder("zorvik-sound-update-444444444444444");
  const fs::path long_name = stale_folder("zorvik-sound-update-55555555555555555");
  const fs::path with_g = stale_folder("zorvik-sound-update-666666666666666g");
  // The file and the link below have a matching name and a sufficient age, so their type is all
  // that can save them.
  const fs::path file = temp / "zorvik-sound-update-7777777777777777";
  std::ofstream(file) << "x";
  age(file, seconds(3600));
  const fs::path link = temp / "zorvik-sound-update-8888888888888888";
  fs::create_directory_symlink(outside, link);
  age(link, seconds(3600));

  remove();

  EXPECT_FALSE(fs::exists(old));
  EXPECT_FALSE(fs::exists(upper));
  for (const fs::path& stays : {young, future, short_name, long_name, with_g, file}) {
    EXPECT_TRUE(fs::exists(stays)) << stays;
  }
  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(StaleFoldersTest, LinksInsideAreUnlinkedAndTheirTargetsKept) {
  const fs::path old = stale_folder("zorvik-sound-update-aaaaaaaaaaaaaaaa");
  fs::create_directory_symlink(outside, old / "inner" / "to-outside");
  fs::create_symlink(outside / "keep.txt", old / "file-link");
  // Creating `file-link` directly in the folder renewed its time, so it is aged a second time.
  age(old, seconds(3600));
  remove();
  EXPECT_FALSE(fs::exists(old));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
}

TEST_F(StaleFoldersTest, AFolderSwappedForALinkWhileWalkedIsSkipped) {
  const fs::path old = stale_folder("zorvik-sound-update-bbbbbbbbbbbbbbbb");
  // The callback runs before a path is opened, which lets the test swap the folder at the last
  // moment.
  remove([&](const fs::path& path) {
    if (path == old) {
      fs::rename(old, folder.path() / "moved");
      fs::create_directory_symlink(outside, old);
    }
  });
  EXPECT_TRUE(fs::is_symlink(old));
  EXPECT_TRUE(fs::exists(outside / "keep.txt"));
  EXPECT_TRUE(fs::exists(folder.path() / "moved" / "inner" / "part.bin"));
}

TEST_F(StaleFoldersTest, AnotherOwnersFolderStays) {
  if (::geteuid() != 0) {
    GTEST_SKIP() << "changing a folder's owner needs root";
  }
  const fs::path foreign = stale_folder("zorvik-sound-update-cccccccccccccccc");
  ASSERT_EQ(::lchown(foreign.c_str(), 65534, 65534), 0);
  // Keeps the folder old enough, so that its owner is the reason it stays.
  age(foreign, seconds(3600));
  remove();
  EXPECT_TRUE(fs::exists(foreign / "inner" / "part.bin"));
}

}  // namespace
}  // namespace shell::update
