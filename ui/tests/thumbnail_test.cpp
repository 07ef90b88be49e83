/*
 * Checks how encoded pictures become small BGRA thumbnails, and how a picture is placed to cover a
 * box. The size, placement and averaging rules are tested on their own with numbers worked out by
 * hand. The decoding tests then go through the whole path, from bytes encoded on the spot to the
 * finished image, including the limits on dimensions, byte count and format.
 */
#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/thumbnail.h"
#include "ui/test/encoded_images.h"

namespace ui {
namespace {

using ui::test::encoded_image;

TEST(Thumbnails, SizesFitInto480) {
  struct Row {
    std::uint32_t width, height, fitted_width, fitted_height;
  };
  // The longer side is brought down to 480 and the other follows: 481 x 300 gives 300 * 480 / 481
  // = 299.4, so 299. 8192 x 10 would give 0.6 but keeps one pixel, and small pictures are not
  // enlarged.
  for (const Row row : {Row{480, 300, 480, 300}, Row{481, 300, 480, 299}, Row{1000, 1000, 480, 480},
                        Row{8192, 10, 480, 1}, Row{300, 4000, 36, 480}, Row{1, 1, 1, 1}}) {
    SCOPED_TRACE(fmt::format("{} x {}", row.width, row.height));
    EXPECT_EQ(thumbnail_size(row.width, row.height), std::make_pair(row.fitted_width, row.fitted_height));
  }
}

TEST(CoverBounds, APictureCoversTheBoxCentredWithItsProportions) {
  struct Row {
    Size picture;
    Bounds box;
    Bounds covered;
  };
  // The larger of the two scales wins and the excess is split evenly. 128 x 64 in a 64 x 64 box
  // keeps scale 1, so x is 10 + (64 - 128) / 2 = -22. 50 x 200 is scaled by 1.28 to 64 x 256, so y
  // is -96. A picture without width gets the box itself.
  for (const Row& row : {Row{{128, 64}, {{10, 20}, {64, 64}}, {{-22, 20}, {128, 64}}},
                         Row{{50, 200}, {{0, 0}, {64, 64}}, {{0, -96}, {64, 256}}},
                         Row{{32, 32}, {{5, 5}, {64, 64}}, {{5, 5}, {64, 64}}},
                         Row{{0, 10}, {{1, 2}, {64, 64}}, {{1, 2}, {64, 64}}}}) {
    EXPECT_EQ(cover_bounds(row.picture, row.box), row.covered) << row.picture.width << "x" << row.picture.height;
  }
}

TEST(Thumbnails, ShrinkingAveragesTheCoveredArea) {
  // Three pixels into two: each new one covers one and a half.
  const std::vector<std::uint8_t> three = {0, 0, 0, 255, 90, 90, 90, 255, 180, 180, 180, 255};
  // The first pixel is (0 + 90 / 2) / 1.5 = 30, the second (90 / 2 + 180) / 1.5 = 150.
  EXPECT_EQ(shrink_by_area(three, 3, 1, 2, 1), (std::vector<std::uint8_t>{30, 30, 30, 255, 150, 150, 150, 255}));
  const std::vector<std::uint8_t> square = {0, 10, 20, 0, 255, 10, 20, 255, 0, 10, 20, 0, 255, 10, 20, 255};
  // Each channel is averaged by itself and 127.5 rounds up to 128. Weighting the colour by alpha
  // would give 255 in the first channel.
  EXPECT_EQ(shrink_by_area(square, 2, 2, 1, 1), (std::vector<std::uint8_t>{128, 10, 20, 128}));
}

TEST(Thumbnails, PixelsComeAsStraightBgra) {
  const auto red = thumbnail_image_from_bytes(encoded_image("png", 2, 2, {255, 0, 0, 255}));
  ASSERT_TRUE(red);
  EXPECT_EQ(std::vector<std::uint8_t>(red->bgra().begin(), red->bgra().begin() + 4),
            (std::vector<std::uint8_t>{0, 0, 255, 255}));
  // Green stays 200 at alpha 128; premultiplied it would be about 100.
  const auto half = thumbnail_image_from_bytes(encoded_image("png", 1, 1, {0, 200, 0, 128}));
  ASSERT_TRUE(half);
  EXPECT_EQ(std::vector<std::uint8_t>(half->bgra().begin(), half->bgra().end()),
            (std::vector<std::uint8_t>{0, 200, 0, 128}));
  // JPEG stores no alpha, so the 0 asked for comes back as 255. Its colours are lossy and are not
  // compared.
  const auto jpeg = thumbnail_image_from_bytes(encoded_image("jpeg", 16, 8, {10, 120, 240, 0}));
  ASSERT_TRUE(jpeg);
  for (std::size_t i = 3; i < jpeg->bgra().size(); i += 4) ASSERT_EQ(jpeg->bgra()[i], 255) << i;
}

TEST(Thumbnails, LargePicturesShrinkAndTooLargeOnesAreRefused) {
  // 8192 is the longest side accepted; one pixel more is refused in either direction below. One
  // colour throughout means that averaging leaves it unchanged.
  const auto wide = thumbnail_image_from_bytes(encoded_image("png", 8192, 10, {1, 2, 3, 255}));
  ASSERT_TRUE(wide);
  EXPECT_EQ(std::make_pair(wide->width(), wide->height()), std::make_pair(480u, 1u));
  EXPECT_EQ(std::vector<std::uint8_t>(wide->bgra().begin(), wide->bgra().begin() + 4),
            (std::vector<std::uint8_t>{3, 2, 1, 255}));
  EXPECT_FALSE(thumbnail_image_from_bytes(encoded_image("png", 8193, 10, {1, 2, 3, 255})));
  EXPECT_FALSE(thumbnail_image_from_bytes(encoded_image("png", 10, 8193, {1, 2, 3, 255})));
}

TEST(Thumbnails, OnlyPngAndJpegOfAtMost16MiB) {
  for (const char* format : {"bmp", "gif", "webp", "ppm"}) {
    SCOPED_TRACE(format);
    const std::vector<std::uint8_t> bytes = encoded_image(format, 4, 4, {255, 0, 0, 255});
    if (bytes.empty()) continue;  // the platform cannot write it
    EXPECT_FALSE(thumbnail_image_from_bytes(bytes));
  }
  EXPECT_FALSE(thumbnail_image_from_bytes({}));
  const std::vector<std::uint8_t> garbage(64, 0x89);
  EXPECT_FALSE(thumbnail_image_from_bytes(garbage));

  // Zeros after the end of the PNG do not disturb decoding, so the length alone decides: exactly
  // the limit passes, one byte more fails.
  std::vector<std::uint8_t> padded = encoded_image("png", 4, 4, {255, 0, 0, 255});
  padded.resize(kThumbnailInputLimit, 0);
  EXPECT_TRUE(thumbnail_image_from_bytes(padded));
  padded.push_back(0);
  EXPECT_FALSE(thumbnail_image_from_bytes(padded));
}

TEST(Thumbnails, EachDecodingIsANewImage) {
  const std::vector<std::uint8_t> bytes = encoded_image("png", 4, 4, {255, 0, 0, 255});
  const auto first = thumbnail_image_from_bytes(bytes);
  const auto second = thumbnail_image_from_bytes(bytes);
  ASSERT_TRUE(first && second);
  // The id belongs to the decoded image and not to its content, so equal bytes still give two ids.
  EXPECT_NE(first->id(), second->id());
}

}  // namespace
}  // namespace ui
