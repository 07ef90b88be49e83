#pragma once

// What the brand logo keeps for the rest of the run: the parsed source, the 1024 × 1024 canvas made
// on first need, and every finished bitmap by pixel size, failures included. Failures are logged
// with the target "ui::logo" when first met.

#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>

#include "ui/app.h"
#include "ui/geometry.h"
#include "ui/image.h"
#include "widgets/logo/logo_canvas.h"

namespace ui::logo {

// Larger pixel sizes are refused.
inline constexpr std::uint32_t kLargestPixelSize = 536'870'911;

class LogoCache {
 public:
  explicit LogoCache(std::string source) : source_(std::move(source)) {}

  // The straight-alpha BGRA bitmap of `pixel_size` × `pixel_size` pixels, made on the first call
  // for that size; none when it cannot be made.
  const std::optional<Image>& bitmap(std::uint32_t pixel_size);

 private:
  // The document's size, parsing it first when no parse succeeded yet; the reason otherwise.
  [[nodiscard]] std::expected<Size, std::string> parsed();
  [[nodiscard]] std::expected<Image, std::string> make_bitmap(std::uint32_t pixel_size, Size document);
  [[nodiscard]] std::expected<Image, std::string> from_canvas(std::uint32_t pixel_size, Size document);
  [[nodiscard]] std::expected<Image, std::string> drawn_directly(std::uint32_t pixel_size, Size document) const;

  std::string source_;
  std::optional<Size> document_;
  std::optional<std::expected<Canvas, std::string>> canvas_;
  std::map<std::uint32_t, std::optional<Image>> bitmaps_;
};

// The application's cache, made from the logo source on first use.
LogoCache& app_logo_cache(App& app);

}  // namespace ui::logo
