/*
 * Turns a text's shaped width into a whole-pixel box width, remembering shaped widths by text and
 * font so that repeated calls skip the shaping.
 */
#include "ui/text_width.h"

#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "ui/text.h"
#include "ui/text_layout.h"

namespace ui {
namespace {

// Style fields outside the font, such as colour, are no part of the key.
struct MeasuredLine {
  std::string text;
  FontSpec font;
  friend bool operator==(const MeasuredLine&, const MeasuredLine&) = default;
};

struct MeasuredLineHash {
  std::size_t operator()(const MeasuredLine& k) const {
    std::size_t h = std::hash<std::string>{}(k.text);
    h = h * 31 + std::hash<std::string>{}(k.font.family);
    h = h * 31 + std::hash<float>{}(k.font.size);
    h = h * 31 + std::hash<float>{}(k.font.weight);
    return h * 2 + (k.font.italic ? 1 : 0);
  }
};

// A text's width in a font never changes.
float line_width(std::string_view text, const TextStyle& style) {
  static std::unordered_map<MeasuredLine, float, MeasuredLineHash> widths;
  static MeasuredLine probe;  // reused for lookups, so that they make no strings
  probe.text.assign(text);
  probe.font = font_of(style);
  if (auto it = widths.find(probe); it != widths.end()) return it->second;
  // At 4096 entries the whole map is emptied before the new width goes in, which bounds its size.
  if (widths.size() >= 4096) widths.clear();
  const float width = measure_line(text, style);
  widths.emplace(probe, width);
  return width;
}

}  // namespace

// A shaped width of 41.2 gives ceil(41.2) + 1 = 43.
float text_box_width(std::string_view text, const TextStyle& style) { return std::ceil(line_width(text, style)) + 1; }

}  // namespace ui
