/*
 * Checks which bytes Picture::from_bytes accepts and what makes two pictures equal. The kind is
 * found from the leading signature bytes, and the size limit is inclusive. An accepted picture
 * must give back its bytes unchanged.
 */
#include "audio/picture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sound_app::audio {
namespace {

// Fills up to the size with 0x11, so only the prefix can identify the format.
std::vector<std::uint8_t> with_prefix(std::vector<std::uint8_t> prefix, std::size_t size) {
  prefix.resize(size, 0x11);
  return prefix;
}

const std::vector<std::uint8_t> kJpeg = {0xFF, 0xD8, 0xFF};
// All eight bytes are needed: the case that stops after seven is refused.
const std::vector<std::uint8_t> kPng = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
const std::vector<std::uint8_t> kGif = {'G', 'I', 'F', '8', '9', 'a'};

TEST(PictureTest, AcceptsOnlyJpegAndPngWithinTheSizeLimit) {
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::optional<bool> png;  // nullopt: refused
  };
  const std::vector<Case> cases = {
      {"smallest jpeg", kJpeg, false},
      {"largest jpeg", with_prefix(kJpeg, Picture::kMaxBytes), false},
      {"jpeg one byte over", with_prefix(kJpeg, Picture::kMaxBytes + 1), std::nullopt},
      {"two bytes", {0xFF, 0xD8}, std::nullopt},
      {"empty", {}, std::nullopt},
      {"png", with_prefix(kPng, 64), true},
      {"png signature cut", {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A}, std::nullopt},
      {"gif", with_prefix(kGif, 64), std::nullopt},
  };
  for (const Case& c : cases) {
    const std::optional<Picture> picture = Picture::from_bytes(c.bytes);
    // Once both sides agree on acceptance, a picture at hand means that c.png holds a value to
    // read.
    ASSERT_EQ(picture.has_value(), c.png.has_value()) << c.name;
    if (picture) {
      EXPECT_EQ(picture->png, *c.png) << c.name;
      EXPECT_EQ(picture->view().size(), c.bytes.size()) << c.name;
      EXPECT_TRUE(std::equal(c.bytes.begin(), c.bytes.end(), picture->view().begin())) << c.name;
    }
  }
}

TEST(PictureTest, ComparesKindAndBytes) {
  const Picture jpeg = *Picture::from_bytes(with_prefix(kJpeg, 16));
  const Picture same_bytes = *Picture::from_bytes(with_prefix(kJpeg, 16));
  Picture other_kind = jpeg;
  // Changes the kind but not the bytes, a pair from_bytes would not produce from this signature.
  other_kind.png = true;
  // The first 16 bytes match, so only the length differs.
  const Picture longer = *Picture::from_bytes(with_prefix(kJpeg, 17));

  EXPECT_EQ(jpeg, jpeg);
  EXPECT_EQ(jpeg, same_bytes);
  EXPECT_NE(jpeg, other_kind);
  EXPECT_NE(jpeg, longer);
}

}  // namespace
}  // namespace sound_app::audio
