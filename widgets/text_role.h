#pragma once

// The typography of the widget library: named text roles instead of free sizes, and the width a
// one-line box needs for a text.

#include <string_view>
#include <utility>

#include "ui/view_context.h"
#include "ui/window.h"

namespace ui {

struct TextRole {
  float size = 12;         // px
  float line_height = 16;  // px
  float weight = 400;      // 100..900
  bool mono = false;       // the family "Menlo"

  static const TextRole CAPTION;
  static const TextRole CAPTION_STRONG;
  static const TextRole BODY;
  static const TextRole LABEL;
  static const TextRole STRONG;
  static const TextRole LEAD;
  static const TextRole SUBHEADING;
  static const TextRole HEADING;
  static const TextRole TITLE;
  static const TextRole DISPLAY;
  static const TextRole HERO;

  friend bool operator==(const TextRole&, const TextRole&) = default;
};

inline constexpr TextRole TextRole::CAPTION{12, 16, 400};
inline constexpr TextRole TextRole::CAPTION_STRONG{12, 16, 600};
inline constexpr TextRole TextRole::BODY{13, 18, 400};
inline constexpr TextRole TextRole::LABEL{13, 18, 500};
inline constexpr TextRole TextRole::STRONG{13, 18, 600};
inline constexpr TextRole TextRole::LEAD{14, 20, 400};
inline constexpr TextRole TextRole::SUBHEADING{14, 19, 600};
inline constexpr TextRole TextRole::HEADING{15, 20, 600};
inline constexpr TextRole TextRole::TITLE{18, 24, 600};
inline constexpr TextRole TextRole::DISPLAY{22, 28, 650};
inline constexpr TextRole TextRole::HERO{30, 36, 700};

// The element with the text style of `role` for its text children: size, line height and weight,
// and the family "Menlo" only for a mono role. Colour, alignment and the family otherwise stay.
template <typename E>
E apply_text_role(E element, const TextRole& role) {
  E styled = std::move(element).text_size(role.size).line_height(role.line_height).font_weight(role.weight);
  if (role.mono) return std::move(styled).font_family("Menlo");
  return styled;
}

// The width in px of a one-line box holding `text` in the window's current text style at `size`
// and `weight`, with `padding` on each side: ceil(shaped width) + 1 + 2 × padding. Called while
// the window draws.
float measure_text_width(std::string_view text, const Window& window, float size, float weight, float padding);
// The same in the window a view draws in.
inline float measure_text_width(std::string_view text, ViewContext& cx, float size, float weight, float padding) {
  return measure_text_width(text, cx.window(), size, weight, padding);
}

}  // namespace ui
