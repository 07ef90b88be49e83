/*
 * Checks where the MP3 encoder library is looked for and which candidate is accepted. The first
 * test compares only the list of folders; the others build folders with dummy files and search
 * them directly, so an installed library cannot affect the result. The files hold plain text,
 * since the search judges names, file types and permissions and loads nothing.
 */
#include "audio/lame_library.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "base/testing/temp_folder.h"

namespace sound_app::audio {
namespace {

namespace fs = std::filesystem;
using base::testing::TempFolder;

#ifdef __APPLE__
// The versioned name is the first choice within a folder and the plain name the second.
constexpr const char* kFirstName = "libmp3lame.0.dylib";
constexpr const char* kSecondName = "libmp3lame.dylib";
#else
constexpr const char* kFirstName = "libmp3lame.so.0";
constexpr const char* kSecondName = "libmp3lame.so";
#endif

TEST(LameLibraryTest, SearchFoldersFollowTheExecutable) {
  const std::vector<fs::path> with_exe = lame_search_folders(fs::path("/opt/app/bin/orvandel"));
  ASSERT_GE(with_exe.size(), 5u);
  EXPECT_EQ(with_exe[0], fs::path("/opt/app/bin"));
  // Paths compare by their text, so the ".." has to stay as it is.
  EXPECT_EQ(with_exe[1], fs::path("/opt/app/bin/../Frameworks"));
  EXPECT_EQ(with_exe[2], fs::path("/opt/app/bin/codecs"));
  EXPECT_EQ(with_exe[3], fs::path("/opt/homebrew/lib"));
  EXPECT_EQ(with_exe[4], fs::path("/usr/local/lib"));

  const std::vector<fs::path> without_exe = lame_search_folders(std::nullopt);
  ASSERT_GE(without_exe.size(), 2u);
  EXPECT_EQ(without_exe[0], fs::path("/opt/homebrew/lib"));
  // Without an executable path exactly its three folders fall away; the system folders remain.
  EXPECT_EQ(without_exe.size() + 3, with_exe.size());
#ifndef __APPLE__
  EXPECT_EQ(without_exe.back(), fs::path("/usr/lib"));
#endif
}

TEST(LameLibraryTest, TakesTheFirstSafeRegularFile) {
  TempFolder root;
  const fs::path empty = root / "empty";
  const fs::path folder_named = root / "folder-named";
  const fs::path group_writable = root / "group-writable";
  const fs::path linked = root / "linked";
  const fs::path second_name = root / "second-name";
  fs::create_directories(empty);
  // A folder bearing the library's name, which must not be taken for a file.
  fs::create_directories(folder_named / kFirstName);
  root.write(fs::path("group-writable") / kFirstName, "lib");
  fs::permissions(group_writable / kFirstName, fs::perms::group_write, fs::perm_options::add);
  // The target's own name is neither of the two searched names, so the match has to come from the
  // link.
  const fs::path target = root.write("real/libmp3lame.so.0.0.0", "lib");
  fs::create_directories(linked);
  fs::create_symlink(target, linked / kFirstName);
  root.write(fs::path("second-name") / kSecondName, "lib");

  struct Case {
    std::vector<fs::path> folders;
    std::optional<fs::path> expected;
  };
  // Folder order outranks name order: the second name in an earlier folder beats the first name in
  // a later one. Missing, empty and refused candidates let the search go on. Results are compared
  // in canonical form because links are resolved, which also covers a temporary root that lies
  // behind a link.
  const std::vector<Case> cases = {
      {{empty}, std::nullopt},
      {{folder_named}, std::nullopt},
      {{group_writable}, std::nullopt},
      {{empty, linked}, fs::canonical(target)},
      {{second_name, linked}, fs::canonical(second_name / kSecondName)},
      {{root / "missing", group_writable, second_name}, fs::canonical(second_name / kSecondName)},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(find_lame_library_in(c.folders), c.expected) << c.folders.back();
  }
}

// The file itself gets no extra permission here. Whoever can write to the folder could swap the
// file, so the folder counts too.
TEST(LameLibraryTest, RefusesAFolderWritableByOthers) {
  TempFolder root;
  const fs::path open_folder = root / "open";
  root.write(fs::path("open") / kFirstName, "lib");
  fs::permissions(open_folder, fs::perms::others_write, fs::perm_options::add);
  const std::vector<fs::path> folders = {open_folder};
  EXPECT_EQ(find_lame_library_in(folders), std::nullopt);

  // A link from a safe folder into the open folder is refused as well.
  const fs::path safe = root / "safe";
  fs::create_directories(safe);
  fs::create_symlink(open_folder / kFirstName, safe / kFirstName);
  const std::vector<fs::path> through_link = {safe};
  // The link's own folder passes, so the refusal has to come from checking the folder of the
  // resolved target.
  EXPECT_EQ(find_lame_library_in(through_link), std::nullopt);
}

}  // namespace
}  // namespace sound_app::audio
