/*
 * Tests the file status check on real files and the table that keeps one status per path. The
 * table does not check files itself: it calls `start` for a path and later receives the result
 * through `apply`. Here `start` only notes the path, so each test decides when a result arrives
 * and can count the checks begun.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "shell/home/file_checks.h"

namespace shell::home {
namespace {

namespace fs = std::filesystem;

class FileChecks : public ::testing::Test {
 protected:
  std::vector<fs::path> started;
  FileStatusTable::StartCheck start = [this](const fs::path& path) { started.push_back(path); };
  FileStatusTable table;
};

TEST_F(FileChecks, TheCheckReadsExistenceAndTheModificationTime) {
  base::testing::TempFolder temp;
  const fs::path file = temp.write("a.wav", "x");
  // Leaves the access time alone and sets a modification time with nanoseconds, so a loss of
  // precision would show.
  const timespec times[2] = {{0, UTIME_OMIT}, {1'700'000'000, 123'456'789}};
  ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);
  EXPECT_EQ(check_file_status(file), FileStatus(Known{ModifiedAt{1'700'000'000, 123'456'789}}));
  EXPECT_EQ(check_file_status(temp.path() / "gone.wav"), FileStatus(Missing{}));
  // A folder counts as known too, not only a regular file.
  EXPECT_TRUE(std::holds_alternative<Known>(check_file_status(temp.path())));
  fs::create_symlink(file, temp.path() / "link.wav");
  // The link is followed: its status is that of the target.
  EXPECT_EQ(check_file_status(temp.path() / "link.wav"), check_file_status(file));
  // A path through a file is no missing file: its metadata cannot be read.
  EXPECT_EQ(check_file_status(file / "inner"), FileStatus(Known{}));
}

TEST_F(FileChecks, RequestsWhileACheckRunsFoldIntoOneRecheck) {
  // A request for a path nobody has asked the status of starts nothing; the first `status_of`
  // does.
  table.request("/a.wav", start);
  EXPECT_TRUE(started.empty());
  EXPECT_EQ(table.status_of("/a.wav", start), FileStatus(Unchecked{}));
  EXPECT_EQ(started, std::vector<fs::path>{"/a.wav"});
  for (int i = 0; i < 3; ++i) table.request("/a.wav", start);
  EXPECT_EQ(started.size(), 1u);
  // The first result ends one check and starts the single recheck that stands for the three
  // requests, so two were started in all and the path is still loading.
  EXPECT_TRUE(table.apply("/a.wav", Missing{}, start));
  EXPECT_EQ(started.size(), 2u);
  EXPECT_TRUE(table.find("/a.wav")->loading);
  EXPECT_TRUE(table.apply("/a.wav", Known{ModifiedAt{5, 0}}, start));
  EXPECT_EQ(started.size(), 2u);
  EXPECT_FALSE(table.find("/a.wav")->loading);
  EXPECT_EQ(table.status_of("/a.wav", start), FileStatus(Known{ModifiedAt{5, 0}}));
}

TEST_F(FileChecks, OnlyAChangeOfWhatIsKnownCounts) {
  struct Row {
    const char* name;
    FileStatus before;
    FileStatus after;
    bool changed;
  };
  const std::vector<Row> rows = {
      {"unchecked twice", Unchecked{}, Unchecked{}, false},
      {"missing twice", Missing{}, Missing{}, false},
      {"unchecked to missing", Unchecked{}, Missing{}, true},
      {"missing to known", Missing{}, Known{}, true},
      {"known without a time twice", Known{}, Known{}, false},
      {"the same time", Known{ModifiedAt{7, 9}}, Known{ModifiedAt{7, 9}}, false},
      {"a nanosecond later", Known{ModifiedAt{7, 9}}, Known{ModifiedAt{7, 10}}, true},
      {"a second later", Known{ModifiedAt{7, 9}}, Known{ModifiedAt{8, 9}}, true},
      {"the time lost", Known{ModifiedAt{7, 9}}, Known{}, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    FileStatusTable fresh;
    (void)fresh.status_of("/a.wav", start);
    (void)fresh.apply("/a.wav", row.before, start);
    // Begins a second check, so `after` arrives as its result and is compared with `before`.
    fresh.request("/a.wav", start);
    EXPECT_EQ(fresh.apply("/a.wav", row.after, start), row.changed);
  }
}

TEST_F(FileChecks, AResultForAPathThatLeftTheTableIsDropped) {
  (void)table.status_of("/a.wav", start);
  (void)table.status_of("/b//c.wav", start);
  // Paths compare by their elements, so the entry asked for as "/b//c.wav" equals "/b/c.wav" and
  // stays.
  table.retain([](const fs::path& path) { return path == "/b/c.wav"; });
  EXPECT_EQ(table.size(), 1u);
  // The late result reports no change and must not bring the entry back.
  EXPECT_FALSE(table.apply("/a.wav", Missing{}, start));
  EXPECT_EQ(table.find("/a.wav"), nullptr);
  EXPECT_TRUE(table.apply("/b/c.wav", Missing{}, start));
}

}  // namespace
}  // namespace shell::home
