#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "audio/regular_file.h"
#include "base/testing/temp_folder.h"

namespace sound_app::audio {
namespace {

using base::testing::TempFolder;

// Bytes that differ at every offset within any few MiB, so a piece read into the wrong
// place shows.
std::string numbered_bytes(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) {
    bytes[i] = static_cast<char>((i * 2654435761u) >> 13);
  }
  return bytes;
}

// Reads of every size a decoder asks for, small and large enough to be shared out, from
// the start, from an odd offset and across the file's end: each gives the file's own bytes
// at that offset, as many as the file holds, and moves the position on by that count.
TEST(RegularFileTest, AReadOfAnySizeGivesTheFilesBytesFromItsPositionUpToItsEnd) {
  TempFolder folder;
  const std::size_t file_size = (std::size_t{9} << 20) + 12'345;
  const std::string content = numbered_bytes(file_size);
  folder.write("long.wav", content);
  struct Case {
    std::uint64_t offset;
    std::size_t size;
  };
  const Case cases[] = {
      {0, 4096},
      {0, std::size_t{4} << 20},
      {777, (std::size_t{4} << 20) + 3},
      {file_size - (std::size_t{3} << 20) - 5, std::size_t{4} << 20},  // the end falls inside a piece
      {file_size - (std::size_t{1} << 20), std::size_t{4} << 20},      // the end falls on a piece's edge
      {file_size, std::size_t{4} << 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "offset " << c.offset << ", size " << c.size);
    auto file = RegularFile::open(folder / "long.wav");
    ASSERT_TRUE(file.has_value());
    ASSERT_TRUE(file->seek(c.offset).has_value());
    std::vector<std::uint8_t> out(c.size, 0xee);
    const auto count = file->read(out);
    ASSERT_TRUE(count.has_value());
    const std::size_t expected = std::min<std::size_t>(c.size, file_size - c.offset);
    EXPECT_EQ(*count, expected);
    EXPECT_EQ(file->position(), c.offset + expected);
    EXPECT_EQ(std::string(out.begin(), out.begin() + static_cast<std::ptrdiff_t>(*count)),
              content.substr(c.offset, expected));
  }
}

}  // namespace
}  // namespace sound_app::audio
