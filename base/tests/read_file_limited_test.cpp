/*
 * Checks reading a whole file under a size limit. read_file_limited gives either the bytes or an
 * error that is one of two kinds: FileLimitError with a ready text, or IoError from the system.
 * The tests cover both sides of the limit, a file whose stated size is too small, and paths that
 * cannot be read as files.
 */
#include "base/read_file_limited.h"

#include <gtest/gtest.h>

#include "base/testing/file_test_folder.h"

namespace base {
namespace {

using ReadLimitedTest = testing::FileTestFolder;

std::string limit_text(const ReadLimitedError& error) {
  // An error of the other kind gives a fixed text, so the comparison fails readably instead of
  // throwing.
  const auto* limit = std::get_if<FileLimitError>(&error);
  return limit != nullptr ? limit->text : "not a limit error";
}

TEST_F(ReadLimitedTest, ReadsAFileOfExactlyTheLimit) {
  const auto file = path("state.json");
  write_text(file, "0123456789");
  // The limit is inclusive: 10 bytes pass a limit of 10, and an empty file passes a limit of 0.
  const auto bytes = read_file_limited(file, 10);
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "0123456789");

  const auto empty = path("empty");
  write_text(empty, "");
  const auto none = read_file_limited(empty, 0);
  ASSERT_TRUE(none);
  EXPECT_TRUE(none->empty());
}

TEST_F(ReadLimitedTest, RefusesAFileOneByteOverTheLimit) {
  const auto file = path("state.json");
  write_text(file, "0123456789");
  const auto bytes = read_file_limited(file, 9);
  ASSERT_FALSE(bytes);
  EXPECT_EQ(limit_text(bytes.error()), file.string() + " is 10 bytes");
}

TEST_F(ReadLimitedTest, LargeFileReadsWhole) {
  const auto file = path("big");
  std::string content(300 * 1024 + 7, '\0');
  for (std::size_t i = 0; i < content.size(); ++i) {
    // As 31 is odd, each run of 256 bytes holds all 256 values, among them zero and those above
    // 127.
    content[i] = static_cast<char>(i * 31);
  }
  write_text(file, content);
  const auto bytes = read_file_limited(file, content.size());
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(std::equal(bytes->begin(), bytes->end(), content.begin(), content.end(),
                         [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
}

TEST(ReadLimitedProcTest, FileThatGrowsBeyondItsStatedSizeIsRefused) {
  // procfs files report a size of 0 but hold more.
  const std::filesystem::path status = "/proc/self/status";
  if (!std::filesystem::exists(status)) {
    GTEST_SKIP() << "no procfs";
  }
  // The stated size of 0 passes the limit of 16, so the refusal has to come from counting the
  // bytes as they arrive.
  const auto bytes = read_file_limited(status, 16);
  ASSERT_FALSE(bytes);
  EXPECT_EQ(limit_text(bytes.error()), "/proc/self/status grew while read");

  // With room enough, reading must go on past the stated size to the real end.
  const auto whole = read_file_limited(status, 1 << 20);
  ASSERT_TRUE(whole);
  EXPECT_GT(whole->size(), 16u);
}

TEST_F(ReadLimitedTest, MissingFileAndFolderAreIoErrors) {
  const auto missing = read_file_limited(path("missing"), 100);
  ASSERT_FALSE(missing);
  ASSERT_TRUE(std::holds_alternative<IoError>(missing.error()));
  EXPECT_EQ(std::get<IoError>(missing.error()).kind(), IoErrorKind::NotFound);

  const auto folder = read_file_limited(folder_, 1 << 20);
  ASSERT_FALSE(folder);
  ASSERT_TRUE(std::holds_alternative<IoError>(folder.error()));
  // Reading a folder as a file gives EISDIR, and the system's code is kept in the error.
  EXPECT_EQ(std::get<IoError>(folder.error()).os_code(), EISDIR);
}

}  // namespace
}  // namespace base
