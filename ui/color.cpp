/*
 * Converts colours between RGB and HSL and parses hex text. Packed numbers and text both end in
 * rgba(), which splits out the bytes and hands them to from_rgba, so the result is held as HSL.
 */
#include "ui/color.h"

#include <algorithm>
#include <cmath>

namespace ui {
namespace {

// The callers shift a hue of 0..1 by at most a third of a turn, so a single wrap brings t back
// into range.
float hue_to_channel(float p, float q, float t) {
  if (t < 0) t += 1;
  if (t > 1) t -= 1;
  if (t < 1.0f / 6) return p + (q - p) * 6 * t;
  if (t < 0.5f) return q;
  if (t < 2.0f / 3) return p + (q - p) * (2.0f / 3 - t) * 6;
  return p;
}

int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

Rgba Hsla::to_rgba() const {
  const float hue = h - std::floor(h);
  const float sat = std::clamp(s, 0.0f, 1.0f);
  const float light = std::clamp(l, 0.0f, 1.0f);
  const float alpha = std::clamp(a, 0.0f, 1.0f);
  if (sat == 0) return {light, light, light, alpha};
  const float q = light < 0.5f ? light * (1 + sat) : light + sat - light * sat;
  const float p = 2 * light - q;
  return {hue_to_channel(p, q, hue + 1.0f / 3), hue_to_channel(p, q, hue),
          hue_to_channel(p, q, hue - 1.0f / 3), alpha};
}

Hsla Hsla::from_rgba(Rgba c) {
  const float max = std::max({c.r, c.g, c.b});
  const float min = std::min({c.r, c.g, c.b});
  const float light = (max + min) / 2;
  // Greys have no hue, and d would be zero in the divisions below.
  if (max == min) return {0, 0, light, c.a};
  const float d = max - min;
  const float sat = light > 0.5f ? d / (2 - max - min) : d / (max + min);
  float hue;
  if (max == c.r) {
    // The 6 keeps the hue from going negative: magenta (1, 0, 1) gives -1 + 6 = 5, which is 5/6 of
    // a turn.
    hue = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
  } else if (max == c.g) {
    hue = (c.b - c.r) / d + 2;
  } else {
    hue = (c.r - c.g) / d + 4;
  }
  return {hue / 6, sat, light, c.a};
}

Hsla rgb(std::uint32_t hex) { return rgba((hex << 8) | 0xff); }

Hsla rgba(std::uint32_t hex) {
  auto channel = [hex](int shift) { return static_cast<float>((hex >> shift) & 0xff) / 255.0f; };
  return Hsla::from_rgba({channel(24), channel(16), channel(8), channel(0)});
}

std::optional<Hsla> parse_hex_color(std::string_view text) {
  // At most eight digits follow the first character, so value cannot overflow 32 bits.
  if (text.size() != 7 && text.size() != 9) return std::nullopt;
  if (text[0] != '#') return std::nullopt;
  std::uint32_t value = 0;
  for (char c : text.substr(1)) {
    const int digit = hex_digit(c);
    if (digit < 0) return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(digit);
  }
  return text.size() == 7 ? rgb(value) : rgba(value);
}

}  // namespace ui
