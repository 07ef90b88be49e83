#pragma once

// The application's logo as a square at any size, crisp at the window's scale: the start screen,
// the settings window and the About dialog show it.
//
//   div().child(ui::logo::BrandLogo{40})

#include <cstdint>

#include "ui/element.h"
#include "ui/view_context.h"

namespace ui::logo {

struct BrandLogo {
  // The edge of the square in logical px.
  float size = 0;

  // An image of size × size that never shrinks, showing the bitmap for the window's scale; an
  // empty box of that size when the bitmap cannot be made.
  AnyElement render(ViewContext& cx) const;
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

// The bitmap's edge: size × scale rounded half away from zero, at least 1, at most the largest
// 32-bit number.
std::uint32_t logo_pixel_size(float size, float scale);

}  // namespace ui::logo
