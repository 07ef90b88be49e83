/*
 * Works out what a window pixel should be: opaque() gives the base colour, over() stacks
 * translucent colours on it, and EXPECT_PIXEL_NEAR compares the result with a sampled pixel.
 */
#pragma once

// Expected pixels: a colour painted over what lies beneath by its alpha, compared at ±1 per
// channel.

#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "ui/color.h"
#include "ui/test/offscreen.h"

namespace ui::test {

// Takes what lies beneath as opaque and ignores its alpha. White at alpha 0.5 over black gives
// 127.5, rounded to 128.
inline Pixel over(Hsla color, Pixel under) {
  const Rgba c = color.to_rgba();
  auto mix = [&](float top, std::uint8_t bottom) {
    return static_cast<std::uint8_t>(std::lround(top * 255 * c.a + bottom * (1 - c.a)));
  };
  return {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b), 255};
}

inline Pixel opaque(Hsla color) { return over(color.with_alpha(1), Pixel{0, 0, 0, 255}); }

inline std::string pixel_text(Pixel p) { return fmt::format("({}, {}, {}, {})", p.r, p.g, p.b, p.a); }

inline bool near(Pixel a, Pixel b, int tolerance = 1) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance && std::abs(a.b - b.b) <= tolerance &&
         std::abs(a.a - b.a) <= tolerance;
}

}  // namespace ui::test

// On failure the arguments are evaluated again for the message, so they must have no side effects.
#define EXPECT_PIXEL_NEAR(actual, expected) \
  EXPECT_TRUE(::ui::test::near(actual, expected)) \
      << ::ui::test::pixel_text(actual) << " vs " << ::ui::test::pixel_text(expected)
