/*
 * Checks how a chunk id is made from content, written as text and used as a key. The id holds the
 * 32 bytes of a BLAKE3 digest, and its text has two hex digits for each byte.
 */
#include "base/chunk_id.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <unordered_set>

namespace base {
namespace {

TEST(ChunkIdTest, TextIsSixtyFourLowerCaseDigitsInByteOrder) {
  EXPECT_EQ(chunk_id_text(ChunkId{}), std::string(64, '0'));

  ChunkId id;
  // 10 becomes "0a", which shows that the leading zero of a small byte is kept, and 255 becomes
  // "ff".
  id.bytes[0] = 10;
  id.bytes[1] = 255;
  id.bytes[31] = 0xA5;
  const std::string text = chunk_id_text(id);
  EXPECT_EQ(text.size(), 64u);
  EXPECT_EQ(text.substr(0, 4), "0aff");
  EXPECT_EQ(text.substr(62), "a5");
  EXPECT_EQ(text.substr(4, 58), std::string(58, '0'));
}

TEST(ChunkIdTest, FormattingIgnoresWidthFillAndAlignment) {
  ChunkId id;
  id.bytes.fill(0xAB);
  const std::string digits = chunk_id_text(id);
  EXPECT_EQ(fmt::format("{}", id), digits);
  // A width of 70 would pad the 64 digits if the formatter heeded it.
  EXPECT_EQ(fmt::format("{:70}", id), digits);
  EXPECT_EQ(fmt::format("{:*^80}", id), digits);
  EXPECT_EQ(fmt::format("chunks/{}.{}", id, "f32"), "chunks/" + digits + ".f32");
}

TEST(ChunkIdTest, IdIsTheBlake3OfTheContent) {
  const std::uint8_t content[] = {1, 2, 3};
  EXPECT_EQ(ChunkId::of(content).bytes, blake3_hash(content));
  EXPECT_NE(ChunkId::of(content), ChunkId{});
  // The same content is listed twice, so the set keeps two of the three ids.
  const std::unordered_set<ChunkId> ids = {ChunkId::of(content), ChunkId{}, ChunkId::of(content)};
  EXPECT_EQ(ids.size(), 2u);
}

}  // namespace
}  // namespace base
