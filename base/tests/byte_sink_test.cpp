/*
 * Checks the two byte sinks, one that buffers writes to a file and one that keeps them in memory.
 * The file sink holds back small writes until they no longer fit or flush() is called, so the
 * tests look at the file both before and after the flush. Its position counts accepted bytes,
 * whether or not they have reached the file.
 */
#include "base/byte_sink.h"

#include <fcntl.h>

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "base/testing/file_test_folder.h"

namespace base {
namespace {

using ByteSinkTest = testing::FileTestFolder;

// Bytes counting up from first, wrapping to 0 after 255.
std::vector<std::uint8_t> run_of(std::size_t size, std::uint8_t first) {
  std::vector<std::uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), first);
  return bytes;
}

File open_for_writing(const std::filesystem::path& path, int flags = O_WRONLY | O_CREAT | O_TRUNC) {
  return File(::open(path.c_str(), flags, 0600));
}

TEST_F(ByteSinkTest, GathersSmallWritesAndPassesLargeOnesInOrder) {
  // With 8 bytes of room, writes of 5, 4, 9 and 1 go like this: 4 does not fit behind 5, so 5 goes
  // out; 9 is too large to buffer, so 4 and then 9 go out; 1 stays. That leaves 18 on file before
  // the flush.
  struct Case {
    std::vector<std::size_t> writes;
    std::size_t on_file_before_flush;
  };
  // A capacity of 8 bytes.
  const std::vector<Case> cases = {
      {{}, 0},         {{3, 3}, 0},      {{3, 3, 3}, 6},    {{7, 1}, 0},
      {{8}, 8},        {{2, 20, 2}, 22}, {{20, 20}, 40},    {{5, 4, 9, 1}, 18},
  };
  for (const Case& c : cases) {
    const auto target = path("out.bin");
    File file = open_for_writing(target);
    BufferedFileSink sink(file, 8);
    std::vector<std::uint8_t> expected;
    for (const std::size_t size : c.writes) {
      // Each run continues the count of the one before, so bytes written out of order show up in
      // the final comparison.
      const auto run = run_of(size, static_cast<std::uint8_t>(expected.size()));
      ASSERT_TRUE(sink.write(run).has_value());
      expected.insert(expected.end(), run.begin(), run.end());
      EXPECT_EQ(sink.position(), expected.size());
    }
    EXPECT_EQ(read_text(target).size(), c.on_file_before_flush) << ::testing::PrintToString(c.writes);
    ASSERT_TRUE(sink.flush().has_value());
    EXPECT_EQ(read_text(target), std::string(expected.begin(), expected.end()))
        << ::testing::PrintToString(c.writes);
  }
}

TEST_F(ByteSinkTest, AFailingFileIsReportedByTheWriteOrTheFlushThatReachesIt) {
  write_text(path("read-only.bin"), "");
  // The descriptor is open for reading only, so every write to it fails.
  File file = open_for_writing(path("read-only.bin"), O_RDONLY);
  BufferedFileSink sink(file, 8);
  // Three bytes fit the buffer, so this succeeds without touching the file.
  ASSERT_TRUE(sink.write(run_of(3, 0)).has_value());
  EXPECT_FALSE(sink.flush().has_value());
  // Eight bytes reach the capacity, so this write goes to the file at once and reports the failure
  // itself.
  EXPECT_FALSE(sink.write(run_of(8, 0)).has_value());
}

TEST(MemorySinkTest, KeepsEveryByteAndCountsThem) {
  MemorySink sink;
  ASSERT_TRUE(sink.write(run_of(3, 0)).has_value());
  ASSERT_TRUE(sink.write(run_of(2, 3)).has_value());
  EXPECT_EQ(sink.bytes, run_of(5, 0));
  EXPECT_EQ(sink.position(), 5u);
}

}  // namespace
}  // namespace base
