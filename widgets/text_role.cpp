#include "widgets/text_role.h"

#include <cmath>
#include <functional>
#include <string>
#include <unordered_map>

#include "ui/text.h"

namespace ui {
namespace {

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

// The shaped width of a line, kept: views size boxes by the same few texts on every frame (a
// tooltip's lines, a tab row's labels), and a text's width in a font never changes.
float line_width(std::string_view text, const TextStyle& style) {
  static std::unordered_map<MeasuredLine, float, MeasuredLineHash> widths;
  static MeasuredLine probe;  // reused for lookups, so that they make no strings
  probe.text.assign(text);
  probe.font = font_of(style);
  if (auto it = widths.find(probe); it != widths.end()) return it->second;
  if (widths.size() >= 4096) widths.clear();
  const float width = measure_line(text, style);
  widths.emplace(probe, width);
  return width;
}

}  // namespace

float measure_text_width(std::string_view text, const Window& window, float size, float weight, float padding) {
  TextStyle style = window.text_style();
  style.size = size;
  style.weight = weight;
  return std::ceil(line_width(text, style)) + 1 + 2 * padding;
}

}  // namespace ui
