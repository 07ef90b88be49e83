#pragma once

// Colours as views speak them: hue, saturation, lightness and alpha, hue in turns (0..1).

#include <cstdint>
#include <optional>
#include <string_view>

namespace ui {

struct Rgba {
  float r = 0;  // 0..1
  float g = 0;
  float b = 0;
  float a = 0;
  friend bool operator==(const Rgba&, const Rgba&) = default;
};

struct Hsla {
  float h = 0;  // turns
  float s = 0;
  float l = 0;
  float a = 0;

  Rgba to_rgba() const;
  static Hsla from_rgba(Rgba c);
  Hsla with_alpha(float alpha) const { return {h, s, l, alpha}; }
  Hsla opacity(float factor) const { return {h, s, l, a * factor}; }
  friend bool operator==(const Hsla&, const Hsla&) = default;
};

inline Hsla hsla(float h, float s, float l, float a) { return {h, s, l, a}; }
// 0xrrggbb, opaque.
Hsla rgb(std::uint32_t hex);
// 0xrrggbbaa.
Hsla rgba(std::uint32_t hex);
// "#rrggbb" or "#rrggbbaa"; nothing for any other text.
std::optional<Hsla> parse_hex_color(std::string_view text);

inline Hsla black() { return {0, 0, 0, 1}; }
inline Hsla white() { return {0, 0, 1, 1}; }
inline Hsla transparent_black() { return {0, 0, 0, 0}; }

}  // namespace ui
