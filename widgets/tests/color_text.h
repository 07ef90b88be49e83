#pragma once

// Colours as "#rrggbbaa" text, for comparing with the tables of the palette.

#include <cmath>
#include <string>

#include <fmt/format.h>

#include "ui/color.h"

namespace ui::test {

inline std::string hex_text(Hsla color) {
  const Rgba c = color.to_rgba();
  auto byte = [](float v) { return static_cast<int>(std::lround(v * 255)); };
  return fmt::format("#{:02x}{:02x}{:02x}{:02x}", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// "#rrggbb" means opaque.
inline std::string full_hex(std::string text) { return text.size() == 7 ? text + "ff" : text; }

}  // namespace ui::test
