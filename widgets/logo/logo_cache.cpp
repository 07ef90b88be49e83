/*
 * Makes logo bitmaps on demand and keeps each result by pixel size. A request runs from bitmap
 * through parsed to make_bitmap, which resamples one shared canvas for sizes up to 1024 and draws
 * the SVG afresh for larger ones. Errors travel back as texts to bitmap, which logs them and
 * leaves the entry for that size empty.
 */
#include "widgets/logo/logo_cache.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "base/log.h"
#include "base/out_of_memory.h"
#include "ui/svg.h"
#include "widgets/logo/logo_finish.h"
#include "widgets/logo/logo_resample.h"
#include "widgets/logo/logo_source.h"

namespace ui::logo {
namespace {

constexpr std::string_view kTarget = "ui::logo";

std::string parse_failure(const Error& error) {
  if (error.kind == Error::Kind::SvgHasNoSize) return "logo.svg has no size";
  return fmt::format("logo.svg: {}", error.message);
}

// The document scaled uniformly to fill `edge` px in its larger direction, centred both ways.
std::expected<RgbaPixels, std::string> draw_centred(std::string_view svg, Size document, std::uint32_t edge) {
  // A 200 × 100 document on an edge of 1024 gets scale 5.12 and shift (0, 256): it fills the width
  // and leaves 256 px free above and below.
  const float scale = static_cast<float>(edge) / std::max(document.width, document.height);
  const Point shift{(static_cast<float>(edge) - document.width * scale) / 2,
                    (static_cast<float>(edge) - document.height * scale) / 2};
  auto drawn = rasterize_svg(svg, edge, edge, scale, shift);
  if (!drawn) return std::unexpected(drawn.error().message);
  return std::move(*drawn);
}

std::expected<Image, std::string> square_image(std::uint32_t edge, std::vector<std::uint8_t> bgra) {
  auto image = Image::from_bgra(edge, edge, std::move(bgra));
  if (!image) return std::unexpected(image.error().message);
  return std::move(*image);
}

}  // namespace

const std::optional<Image>& LogoCache::bitmap(std::uint32_t pixel_size) {
  if (auto known = bitmaps_.find(pixel_size); known != bitmaps_.end()) return known->second;
  // The empty entry goes in before any work, so both early returns leave a recorded failure and
  // the size is not tried again. The reference stays good because a std::map does not move its
  // elements.
  std::optional<Image>& entry = bitmaps_.emplace(pixel_size, std::nullopt).first->second;
  const auto document = parsed();
  if (!document) {
    ORV_LOG_WARN(kTarget, "brand logo: {}", document.error());
    return entry;
  }
  auto made = base::unless_out_of_memory([&] { return make_bitmap(pixel_size, *document); },
                                         [] { return std::string("the bitmap does not fit in memory"); });
  if (!made) {
    ORV_LOG_WARN(kTarget, "brand logo at {} px: {}", pixel_size, made.error());
    return entry;
  }
  entry = std::move(*made);
  return entry;
}

std::expected<Size, std::string> LogoCache::parsed() {
  // Only a success is kept: after a failed parse, the next new pixel size parses again.
  if (!document_) {
    auto size = svg_size(source_);
    if (!size) return std::unexpected(parse_failure(size.error()));
    document_ = *size;
  }
  return *document_;
}

std::expected<Image, std::string> LogoCache::make_bitmap(std::uint32_t pixel_size, Size document) {
  // Checked first, so a refused size costs no drawing and no canvas.
  if (pixel_size > kLargestPixelSize) {
    return std::unexpected(fmt::format("sizes above {} px are refused", kLargestPixelSize));
  }
  // Beyond 1024 the canvas has too few pixels to stay crisp; 1024 itself still comes from it.
  if (pixel_size > kCanvasSize) return drawn_directly(pixel_size, document);
  return from_canvas(pixel_size, document);
}

std::expected<Image, std::string> LogoCache::from_canvas(std::uint32_t pixel_size, Size document) {
  // The outer optional tells whether the canvas was tried, the inner expected how that went. A
  // failed drawing is therefore remembered too and not repeated for other sizes.
  if (!canvas_) {
    auto drawn = draw_centred(source_, document, kCanvasSize);
    canvas_ = drawn ? make_canvas(*drawn) : std::unexpected(std::move(drawn.error()));
  }
  if (!*canvas_) return std::unexpected(canvas_->error());
  const Canvas& canvas = **canvas_;
  const Framing framing = frame_logo(canvas, pixel_size);
  FloatPixels out = resample(canvas.pixels, lanczos_taps(pixel_size, framing.x, canvas.pixels.width),
                             lanczos_taps(pixel_size, framing.y, canvas.pixels.height));
  // Sharpening has to come before the rounding: it can push values below 0 or above 255, and
  // to_premultiplied_bytes brings them back into range.
  if (const float strength = sharpening_strength(pixel_size); strength > 0) sharpen(out, strength);
  std::vector<std::uint8_t> bytes = to_premultiplied_bytes(out);
  to_straight_bgra(bytes);
  return square_image(pixel_size, std::move(bytes));
}

std::expected<Image, std::string> LogoCache::drawn_directly(std::uint32_t pixel_size, Size document) const {
  // The renderer's premultiplied bytes need only the change to straight BGRA. No framing takes
  // place, so the document keeps its own margins here.
  auto drawn = draw_centred(source_, document, pixel_size);
  if (!drawn) return std::unexpected(drawn.error());
  to_straight_bgra(drawn->pixels);
  return square_image(pixel_size, std::move(drawn->pixels));
}

LogoCache& app_logo_cache(App& app) {
  // The cache copies the source when it is first asked for, so a document given to set_logo_source
  // after that does not show.
  if (!app.has_global<LogoCache>()) app.set_global(LogoCache(std::string(logo_source())));
  return app.global<LogoCache>();
}

}  // namespace ui::logo
