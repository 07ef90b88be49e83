#include "widgets/tests/gallery_chrome/logo_pages.h"

#include <algorithm>

#include <fmt/format.h>

#include "widgets/logo/brand_logo.h"

namespace ui::gallery {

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

std::vector<Page> logo_pages() {
  return {{"logo", l10n::Language::en, false}, {"logo", l10n::Language::en, true}};
}

}  // namespace ui::gallery
