/*
 * Makes small pictures from encoded PNG or JPEG bytes. The bytes are decoded within fixed limits,
 * a target size is chosen, and a larger picture is shrunk by averaging the area behind each new
 * pixel. A separate helper places a picture so that it covers a box.
 */
#include "ui/thumbnail.h"

#include <algorithm>
#include <cmath>

#include "ui/image_decoding.h"

namespace ui {

namespace {

// At four bytes a pixel, 8192 × 8192 comes to exactly 256 MiB, so the byte limit matches the two
// side limits.
constexpr ui::ImageDecodeLimits kDecodeLimits{
    .max_width = 8192, .max_height = 8192, .max_pixel_bytes = 256ULL * 1024 * 1024};
constexpr std::size_t kChannels = 4;

// One source pixel's share of a new pixel.
struct Tap {
  std::size_t source = 0;
  double weight = 0;
};

// For each of `to` new positions, the source positions its span of `from` covers, with weights
// that sum to 1.
std::vector<std::vector<Tap>> area_taps(std::uint32_t from, std::uint32_t to) {
  std::vector<std::vector<Tap>> taps(to);
  // From 5 to 2 the step is 2.5. Position 0 takes sources 0 and 1 at 0.4 and source 2 at 0.2;
  // position 1 takes source 2 at 0.2 and sources 3 and 4 at 0.4.
  const double step = static_cast<double>(from) / to;
  for (std::uint32_t i = 0; i < to; ++i) {
    const double begin = i * step;
    // Capped at `from`, so that rounding in the product cannot reach past the last source
    // position.
    const double end = std::min<double>((i + 1) * step, from);
    for (auto s = static_cast<std::size_t>(begin); static_cast<double>(s) < end; ++s) {
      const double covered = std::min<double>(s + 1, end) - std::max<double>(s, begin);
      if (covered > 0) taps[i].push_back({s, covered / (end - begin)});
    }
  }
  return taps;
}

}  // namespace

std::pair<std::uint32_t, std::uint32_t> thumbnail_size(std::uint32_t width, std::uint32_t height) {
  if (std::max(width, height) <= kThumbnailSide) return {width, height};
  // The smaller ratio makes both sides fit and keeps the proportions.
  const double ratio = std::min(static_cast<double>(kThumbnailSide) / width, static_cast<double>(kThumbnailSide) / height);
  auto side = [&](std::uint32_t length) {
    // A very thin picture could round to 0 on its short side, so at least one pixel is kept.
    return std::max<std::uint32_t>(1, static_cast<std::uint32_t>(std::lround(length * ratio)));
  };
  return {side(width), side(height)};
}

// `bgra` must hold width × height × 4 bytes with no padding between rows. A pixel's area weight is
// its column weight times its row weight, so two passes give the same average as one over the
// whole area, with fewer reads.
std::vector<std::uint8_t> shrink_by_area(std::span<const std::uint8_t> bgra, std::uint32_t width, std::uint32_t height,
                                         std::uint32_t to_width, std::uint32_t to_height) {
  const std::vector<std::vector<Tap>> columns = area_taps(width, to_width);
  const std::vector<std::vector<Tap>> rows = area_taps(height, to_height);
  // Across first, every source row to the new width; then down.
  std::vector<double> across(std::size_t{to_width} * height * kChannels, 0.0);
  for (std::size_t y = 0; y < height; ++y) {
    const std::uint8_t* source = bgra.data() + y * width * kChannels;
    double* out = across.data() + y * to_width * kChannels;
    for (std::size_t x = 0; x < to_width; ++x) {
      for (const Tap& tap : columns[x]) {
        for (std::size_t c = 0; c < kChannels; ++c) out[x * kChannels + c] += tap.weight * source[tap.source * kChannels + c];
      }
    }
  }
  std::vector<std::uint8_t> shrunk(std::size_t{to_width} * to_height * kChannels);
  std::vector<double> row(std::size_t{to_width} * kChannels);
  for (std::size_t y = 0; y < to_height; ++y) {
    // The buffer is shared by all output rows and added to below, so it has to start from zero.
    std::ranges::fill(row, 0.0);
    for (const Tap& tap : rows[y]) {
      const double* source = across.data() + tap.source * to_width * kChannels;
      for (std::size_t i = 0; i < row.size(); ++i) row[i] += tap.weight * source[i];
    }
    for (std::size_t i = 0; i < row.size(); ++i) {
      // The sums stay in doubles through both passes and are rounded once here. The clamp keeps
      // the value in a byte's range.
      shrunk[y * row.size() + i] = static_cast<std::uint8_t>(std::clamp(std::lround(row[i]), 0L, 255L));
    }
  }
  return shrunk;
}

Bounds cover_bounds(Size picture, Bounds box) {
  // An empty picture has no proportions and would divide by zero below, so it gets the box itself.
  if (picture.width <= 0 || picture.height <= 0) return box;
  // The larger ratio fills the box, and the excess hangs over equally on both sides. A 200 × 100
  // picture in a 50 × 50 box at the origin scales by 0.5 to 100 × 50 and starts at x = -25.
  const float scale = std::max(box.size.width / picture.width, box.size.height / picture.height);
  const Size covered{picture.width * scale, picture.height * scale};
  return {{box.origin.x + (box.size.width - covered.width) / 2, box.origin.y + (box.size.height - covered.height) / 2},
          covered};
}

std::optional<ui::Image> thumbnail_image_from_bytes(std::span<const std::uint8_t> bytes) {
  // Checked before decoding, so an oversized input costs no decoding work.
  if (bytes.size() > kThumbnailInputLimit) return std::nullopt;
  std::optional<ui::Image> decoded = ui::decode_png_or_jpeg(bytes, kDecodeLimits);
  if (!decoded) return std::nullopt;
  const auto [width, height] = thumbnail_size(decoded->width(), decoded->height());
  // A picture that already fits is returned as decoded, without resampling.
  if (width == decoded->width() && height == decoded->height()) return decoded;
  auto shrunk = ui::Image::from_bgra(
      width, height, shrink_by_area(decoded->bgra(), decoded->width(), decoded->height(), width, height));
  if (!shrunk) return std::nullopt;
  return std::move(*shrunk);
}

}  // namespace ui
