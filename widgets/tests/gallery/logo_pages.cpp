#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "widgets/logo/brand_logo.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

// The logo at 16, 20, 21, 32, 40, 56, 64 and 128 px at scales 1 and 2, and at 1040 px.
std::vector<Sheet> logo_sheets() {
  Sheet sheet{"logo", {}};
  auto add = [&](std::string caption, float size) {
    // Wide enough for the caption above it.
    const Size room{std::max(size + 24, 76.0f), size + 24};
    sheet.cells.push_back(cell(std::move(caption), room, [size] { return logo::BrandLogo{size}; }));
  };
  for (const int size : {16, 20, 21, 32, 40, 56, 64, 128}) {
    add(fmt::format("{} px", size), static_cast<float>(size));
    // The gallery's windows have a pixel ratio of 1: a logo twice the size shows, pixel for
    // pixel, the bitmap a window at scale 2 draws for this size.
    add(fmt::format("{} px @2x", size), static_cast<float>(2 * size));
  }
  add("1040 px", 1040);
  return {sheet};
}

// The logo has no text: one language in each appearance.
[[maybe_unused]] const bool registered = register_pages({.folder = "chrome", .rank = 40, .sheets = logo_sheets, .every_language = false});

}  // namespace
}  // namespace ui::gallery
