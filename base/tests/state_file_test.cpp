/*
 * Checks how state files are written and moved out of the way. write_state_file creates the
 * folders it needs and writes through a neighbour named with ".tmp", so a failed write leaves the
 * old content. set_aside renames a file to the first backup name that is free and returns that
 * name.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "base/set_aside.h"
#include "base/state_file.h"
#include "base/testing/temp_folder.h"

namespace base {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The mask keeps the nine read, write and execute bits and drops the set-id and sticky bits.
fs::perms permissions_of(const fs::path& path) { return fs::status(path).permissions() & fs::perms::all; }

TEST(StateFile, WritesTheWholeTextPrivatelyThroughATemporaryFile) {
  TempFolder temp;
  const fs::path file = temp / "data" / "Orvandel" / "recent.json";
  ASSERT_TRUE(write_state_file(file, "{\n  \"paths\": []\n}").has_value());
  EXPECT_EQ(testing::read_file_text(file), "{\n  \"paths\": []\n}");
  EXPECT_EQ(permissions_of(file), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(permissions_of(file.parent_path()), fs::perms::owner_all);
  EXPECT_EQ(permissions_of(file.parent_path().parent_path()), fs::perms::owner_all);
  EXPECT_FALSE(fs::exists(temp / "data" / "Orvandel" / "recent.json.tmp"));

  // A leftover temporary file must not block the write, and its longer text would show behind
  // "new" if it were not emptied first.
  temp.write("data/Orvandel/recent.json.tmp", "stale and much longer than what comes");
  ASSERT_TRUE(write_state_file(file, "new").has_value());
  EXPECT_EQ(testing::read_file_text(file), "new");
}

TEST(StateFile, FailuresLeaveTheFileAsItWas) {
  TempFolder temp;
  const fs::path file = temp.write("preferences.json", "old");
  // A folder under the temporary name cannot be opened for writing, so the write fails before the
  // real file is touched.
  fs::create_directory(temp / "preferences.json.tmp");
  EXPECT_FALSE(write_state_file(file, "new").has_value());
  EXPECT_EQ(testing::read_file_text(file), "old");

  // A bare file name has an empty parent path, which is refused.
  const auto no_parent = write_state_file("preferences.json", "new");
  ASSERT_FALSE(no_parent.has_value());
  EXPECT_EQ(no_parent.error().message(), "no parent directory");
}

TEST(SetAside, TakesTheFirstFreeBackupName) {
  TempFolder temp;
  const fs::path file = temp / "preferences.json";
  // Each round's content is the backup name it should get, so a backup holding another round's
  // text would be noticed. Earlier backups stay in place, which pushes the next one to ".2" and
  // then ".3".
  for (const std::string expected : {"preferences.json.bak", "preferences.json.bak.2", "preferences.json.bak.3"}) {
    temp.write("preferences.json", expected);
    auto aside = set_aside(file);
    ASSERT_TRUE(aside.has_value());
    EXPECT_EQ(*aside, temp / expected);
    EXPECT_EQ(testing::read_file_text(*aside), expected);
    EXPECT_FALSE(fs::exists(file));
  }
  auto missing = set_aside(file);
  ASSERT_FALSE(missing.has_value());
  EXPECT_EQ(missing.error().kind(), IoErrorKind::NotFound);
}

}  // namespace
}  // namespace base
