#pragma once

// Breaking texts into lines: word wrapping, hard line breaks, styled runs and the ellipsis
// that ends a cut line. Widths come from a `TextMeasurer`: Qt's font machinery in the
// application, a fixed-advance stand-in in layout tests.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/color.h"
#include "ui/element.h"
#include "ui/geometry.h"
#include "ui/style.h"

namespace ui {

struct FontSpec {
  std::string family;
  float size = 16;
  float weight = 400;
  bool italic = false;
  friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct FontMetrics {
  float ascent = 0;
  float descent = 0;
};

class TextLayoutCache;

class TextMeasurer {
 public:
  virtual ~TextMeasurer() = default;
  // Width of one unwrapped run of text in one font.
  virtual float advance(std::string_view text, const FontSpec& font) = 0;
  virtual FontMetrics metrics(const FontSpec& font) = 0;
  // Where laid-out texts may be kept between frames: only a measurer whose widths for a text
  // and font never change has one.
  virtual TextLayoutCache* layout_cache() { return nullptr; }
};

inline constexpr std::string_view kEllipsis = "\u2026";

// A piece of one line in one style.
struct TextSegment {
  std::string text;
  FontSpec font;
  Hsla color;
  std::optional<Hsla> background;
  float x = 0;  // from the line's start
  float width = 0;
};

struct TextLine {
  std::vector<TextSegment> segments;
  float width = 0;
  std::string text() const;
};

struct TextBlock {
  std::vector<TextLine> lines;
  float width = 0;   // the widest line
  float height = 0;  // lines × line height
};

FontSpec font_of(const TextStyle& style);

// Lays a text out. With a wrap width (and a style that wraps) lines break at word breaks;
// with an ellipsis style a line wider than `box_width` is cut and ends with "…".
TextBlock layout_text(std::string_view text, const std::vector<TextRun>& runs,
                      const TextStyle& style, std::optional<float> wrap_width,
                      std::optional<float> box_width, TextMeasurer& measurer);

struct TextExtent {
  Size size;
  bool wrapped = false;  // a line was broken to fit the wrap width
};

// The size `layout_text` gives the text, without building its lines.
TextExtent measure_text(std::string_view text, const std::vector<TextRun>& runs, const TextStyle& style,
                        std::optional<float> wrap_width, TextMeasurer& measurer);

}  // namespace ui
