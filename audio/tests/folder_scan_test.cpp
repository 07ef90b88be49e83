/*
 * Builds small folder trees on disk and checks which paths the scanning code returns and in what
 * order. A folder scan fills a list in one call, while the two walks over given paths are stepped,
 * yielding one path per call until they return nothing. A scan is choosier than the walks: it goes
 * by file extension and ignores links, whereas paths given directly pass on looser terms. Each
 * test has its own temporary root, which keeps the expected lists complete.
 */
#include "audio/folder_scan.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"

namespace sound_app::audio {
namespace {

namespace fs = std::filesystem;
using base::testing::TempFolder;

// Works on the text of the paths alone, so links are not resolved and the files need not exist.
std::vector<std::string> relative_names(const std::vector<fs::path>& files, const fs::path& base) {
  std::vector<std::string> names;
  for (const fs::path& file : files) {
    names.push_back(file.lexically_relative(base).string());
  }
  return names;
}

// Byte order puts capitals first, so "Sub" comes before "a.mp3". Extensions match in any case
// (b.WAV, x.Opus), and a hidden folder hides what is in it.
TEST(FolderScanTest, DepthFirstInByteOrderSkippingHiddenAndOtherFiles) {
  TempFolder root;
  for (const char* name : {"b.WAV", "a.mp3", ".hidden.wav", "notes.txt", "Sub/c.flac",
                           "Sub/.git/d.wav", "x.Opus", "y.aifc", "z.mka"}) {
    root.write(name, "x");
  }
  std::vector<fs::path> files;
  scan_folder(root.path(), 0, files);
  EXPECT_EQ(relative_names(files, root.path()),
            (std::vector<std::string>{"Sub/c.flac", "a.mp3", "b.WAV", "x.Opus", "y.aifc", "z.mka"}));
}

TEST(FolderScanTest, ReadsEightLevelsBelowTheChosenFolder) {
  TempFolder root;
  std::string deep;
  for (int level = 1; level <= 9; ++level) {
    deep += "d" + std::to_string(level) + "/";
    // Each level holds one file, and the chosen folder itself holds none, so the number of files
    // found equals the number of levels read.
    root.write(deep + "level" + std::to_string(level) + ".wav", "x");
  }
  std::vector<fs::path> files;
  scan_folder(root.path(), 0, files);
  // Deeper folders sort first ("d…" before "level…"), so level 8 comes first.
  ASSERT_EQ(files.size(), 8u);
  EXPECT_EQ(files.front().filename(), "level8.wav");
  EXPECT_EQ(files.back().filename(), "level1.wav");
}

TEST(FolderScanTest, StopsAtFiveThousandFiles) {
  TempFolder root;
  for (int i = 0; i < 6000; ++i) {
    // Four-digit padding makes byte order the same as number order. The limit spans folders: all
    // 3000 files of "a" count, then 2000 of "b", which ends at f4999.
    root.write(fmt::format("{}/f{:04}.wav", i < 3000 ? "a" : "b", i), "");
  }
  std::vector<fs::path> files;
  scan_folder(root.path(), 0, files);
  ASSERT_EQ(files.size(), kMaxScannedFiles);
  EXPECT_EQ(files.front().filename(), "f0000.wav");
  EXPECT_EQ(files.back().filename(), "f4999.wav");
}

// Only "chosen" is scanned, so the real file next to it could be reached solely through one of the
// two links.
TEST(FolderScanTest, SymbolicLinksAddNothing) {
  TempFolder root;
  root.write("elsewhere/one.wav", "x");
  fs::create_directories(root / "chosen");
  fs::create_directory_symlink(root / "elsewhere", root / "chosen/linked-folder");
  fs::create_symlink(root / "elsewhere/one.wav", root / "chosen/linked.wav");
  std::vector<fs::path> files;
  scan_folder(root / "chosen", 0, files);
  EXPECT_TRUE(files.empty());
}

TEST(InputPathsTest, FoldersExpandAndOtherExistingPathsPassAsTheyAre) {
  TempFolder root;
  root.write("album/2.flac", "x");
  root.write("album/1.wav", "x");
  root.write("album/cover.jpg", "x");
  fs::create_directories(root / "no-audio");
  const fs::path notes = root.write("notes.txt", "x");
  // Covers a file without an audio extension, a missing path, a folder to expand, a folder that
  // yields nothing and a repeat. The missing path and the fruitless folder must not end the walk
  // early, and the repeated file is yielded twice.
  InputFileWalk walk({notes, root / "missing.wav", root / "album", root / "no-audio", notes});
  std::vector<fs::path> yielded;
  while (std::optional<fs::path> next = collect_input_files_next(walk)) {
    yielded.push_back(*next);
  }
  EXPECT_EQ(relative_names(yielded, root.path()),
            (std::vector<std::string>{"notes.txt", "album/1.wav", "album/2.flac", "notes.txt"}));
}

TEST(InputPathsTest, ClassifyKeepsRegularFilesAndFoldersThroughLinks) {
  TempFolder root;
  const fs::path file = root.write("take.wav", "x");
  fs::create_symlink(file, root / "link.wav");
  fs::create_directories(root / "folder");
  // Must succeed, or the pipe would be dropped merely for being missing. Opening a pipe for
  // reading blocks until a writer comes, so a classifier that opened it would hang here.
  ASSERT_EQ(::mkfifo((root / "pipe").c_str(), 0600), 0);
  PathClassifier classifier({root / "folder", root / "missing.wav", file, root / "link.wav",
                             root / "pipe"});
  std::vector<fs::path> kept;
  while (std::optional<fs::path> next = classify_paths_next(classifier)) {
    kept.push_back(*next);
  }
  // The link is kept under its own path, not replaced by its target.
  EXPECT_EQ(kept, (std::vector<fs::path>{root / "folder", file, root / "link.wav"}));
}

}  // namespace
}  // namespace sound_app::audio
