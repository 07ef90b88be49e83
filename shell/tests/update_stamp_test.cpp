/*
 * Runs the stamp writer and reader on real temporary folders and checks the file's bytes as well
 * as the round trip. Reading reports no error: text that does not hold one unsigned `last_check`
 * comes back as 0, the same answer as for no file at all.
 */
#include "shell/update/update_stamp.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/testing/temp_folder.h"

namespace shell::update {
namespace {

// Binary mode keeps line ends as they are, so the comparison is byte for byte. A file that cannot
// be opened gives an empty string.
std::string file_text(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

TEST(UpdateStampTest, WritesTheExactTextAndReadsItBack) {
  const base::testing::TempFolder folder;
  const std::filesystem::path data = folder.path() / "data";
  // `data` does not exist yet, so the write has to create the folder too.
  write_stamp(data, 1'700'000'000);
  EXPECT_EQ(file_text(data / "update-check.json"), "{\n  \"last_check\": 1700000000\n}");
  EXPECT_FALSE(std::filesystem::exists(data / "update-check.json.tmp"));
  EXPECT_EQ(read_stamp(data), 1'700'000'000u);
}

TEST(UpdateStampTest, AnythingButOneUnsignedLastCheckCountsAsZero) {
  // The upper limit is exact: 18446744073709551615 still fits std::uint64_t and is kept, while one
  // more gives 0 instead of wrapping. A repeated key gives 0 rather than either of its values.
  const std::pair<std::string_view, std::uint64_t> rows[] = {
      {"{\"last_check\": 5}", 5},
      {"[5]", 5},
      {"{\"last_check\": 5, \"other\": true}", 5},
      {"  {\"last_check\": 18446744073709551615}\n", 18446744073709551615u},
      {"{\"last_check\": 5, \"last_check\": 6}", 0},
      {"{\"last_check\": -1}", 0},
      {"{\"last_check\": 1.5}", 0},
      {"{\"last_check\": 18446744073709551616}", 0},
      {"{\"last_check\": 5} trailing", 0},
      {"{}", 0},
      {"", 0},
      {"[]", 0},
  };
  for (const auto& [text, stamp] : rows) {
    EXPECT_EQ(stamp_of_text(text), stamp) << text;
  }
}

TEST(UpdateStampTest, AMissingFileOrFolderReadsAsZeroAndAFailedWriteIsSilent) {
  const base::testing::TempFolder folder;
  EXPECT_EQ(read_stamp(std::nullopt), 0u);
  EXPECT_EQ(read_stamp(folder.path() / "missing"), 0u);
  write_stamp(std::nullopt, 5);
  // A plain file where the data folder should be: the write fails without a word.
  std::ofstream(folder.path() / "blocked") << "x";
  write_stamp(folder.path() / "blocked", 5);
  EXPECT_EQ(file_text(folder.path() / "blocked"), "x");
}

}  // namespace
}  // namespace shell::update
