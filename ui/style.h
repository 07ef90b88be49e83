#pragma once

// The style of one element: its box (flex layout, sizes, insets), how it is painted
// (background, border, radius, shadows, opacity) and the text style its text children inherit.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/color.h"
#include "ui/geometry.h"

namespace ui {

// A length in logical pixels, a fraction of the parent's size, or automatic.
struct Length {
  enum class Kind : std::uint8_t { Auto, Px, Fraction };
  Kind kind = Kind::Auto;
  float value = 0;

  static Length px(float v);
  static Length fraction(float f);  // 1 = 100 % of the parent
  static Length auto_() { return {}; }
  bool is_auto() const { return kind == Kind::Auto; }
  // The length against a base size; nothing when automatic or a fraction of an unknown base.
  std::optional<float> resolve(std::optional<float> base) const {
    if (kind == Kind::Px) return value;
    if (kind == Kind::Fraction && base) return *base * value;
    return std::nullopt;
  }
  friend bool operator==(const Length&, const Length&) = default;
};

enum class Display : std::uint8_t { Block, Flex };
enum class FlexDirection : std::uint8_t { Row, Column };
enum class Align : std::uint8_t { Auto, Start, Center, End, Stretch };
enum class Justify : std::uint8_t { Start, Center, End, SpaceBetween, SpaceAround };
enum class Position : std::uint8_t { Relative, Absolute };
enum class Overflow : std::uint8_t { Visible, Hidden, Scroll };
enum class BorderStyle : std::uint8_t { Solid, Dashed };
enum class TextAlign : std::uint8_t { Left, Center, Right };
enum class WhiteSpace : std::uint8_t { Normal, NoWrap };
enum class TextOverflow : std::uint8_t { Clip, Ellipsis };

struct BoxShadow {
  Hsla color;
  Point offset;
  float blur = 0;
  float spread = 0;
  friend bool operator==(const BoxShadow&, const BoxShadow&) = default;
};

struct GradientStop {
  Hsla color;
  float position = 0;  // 0..1 along the gradient line
  friend bool operator==(const GradientStop&, const GradientStop&) = default;
};

// A two-stop linear gradient; the angle in degrees as in CSS (0 = to the top, 90 = to the right).
struct LinearGradient {
  float angle_degrees = 180;
  GradientStop from;
  GradientStop to;
  friend bool operator==(const LinearGradient&, const LinearGradient&) = default;
};

struct Background {
  enum class Kind : std::uint8_t { None, Solid, Gradient };
  Kind kind = Kind::None;
  Hsla color;
  LinearGradient gradient;
  friend bool operator==(const Background&, const Background&) = default;
};

// A font size in px or in rems (of the window's rem size, 16 px).
struct FontSize {
  float value = 0;
  bool rems = false;
  friend bool operator==(const FontSize&, const FontSize&) = default;
};

// The text style a container sets; unset fields are inherited from the enclosing containers.
struct TextStyleRefinement {
  std::optional<std::string> family;
  std::optional<FontSize> size;
  std::optional<float> line_height;  // px
  std::optional<float> weight;       // 100..900
  std::optional<Hsla> color;
  std::optional<TextAlign> align;
  std::optional<bool> italic;
  std::optional<WhiteSpace> white_space;
  std::optional<TextOverflow> overflow;
};

// The text style in force at one point of the tree, every field known.
struct TextStyle {
  std::string family = "DejaVu Sans";  // the interface font
  float size = 16;                       // px
  std::optional<float> line_height;      // px; nothing: 1.3 × size
  float weight = 400;
  Hsla color = black();
  TextAlign align = TextAlign::Left;
  bool italic = false;
  WhiteSpace white_space = WhiteSpace::Normal;
  TextOverflow overflow = TextOverflow::Clip;

  float resolved_line_height() const { return line_height ? *line_height : size * 1.3f; }
  void refine(const TextStyleRefinement& r, float rem_size);
};

struct Style {
  // Box.
  Display display = Display::Block;
  FlexDirection direction = FlexDirection::Row;
  bool wrap = false;
  float column_gap = 0;  // between items along a row
  float row_gap = 0;     // between items along a column (and between wrapped rows)
  Align align_items = Align::Auto;
  Align align_self = Align::Auto;
  Justify justify = Justify::Start;
  float grow = 0;
  float shrink = 1;
  Length basis;
  Length width, height, min_width, min_height, max_width, max_height;
  std::optional<float> aspect_ratio;  // width ÷ height
  Edges<float> padding;
  Edges<float> margin;
  Position position = Position::Relative;
  Edges<std::optional<Length>> inset;
  Overflow overflow_x = Overflow::Visible;
  Overflow overflow_y = Overflow::Visible;
  Point scroll_offset;  // how far the content of a scrolling axis is moved up or left
  bool visible = true;
  // Painted after every element that is not, and hit before them, clipped only by the window.
  bool deferred = false;
  // Moved back, after layout, to lie this far inside the window where it would leave it.
  std::optional<float> window_edge;

  // Paint.
  float opacity = 1;
  Background background;
  Edges<float> border_width;
  Hsla border_color;
  BorderStyle border_style = BorderStyle::Solid;
  Corners<float> radius;
  std::vector<BoxShadow> shadows;  // the first is painted on top

  // Text for the text children.
  TextStyleRefinement text;
};

// Non-finite numbers of a style count as 0.
float finite_or_zero(float v);

}  // namespace ui
