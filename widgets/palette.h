#pragma once

// The widget library's palette: forty named colours per appearance. The first seven follow from
// the accent ("primary") colour by rules that keep text readable; the rest are fixed. Beside it
// the colour rules themselves and two small colour services (the accent palette and the
// background of the waveform and track canvases).

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <utility>

#include "ui/color.h"

namespace ui {

// (key, "#rrggbb" or "#rrggbbaa") pairs.
using ColorPair = std::pair<std::string_view, std::string_view>;

struct UiPalette {
  Hsla primary;
  Hsla primary_hover;
  Hsla primary_active;
  Hsla primary_foreground;
  Hsla primary_text;
  Hsla primary_subtle;
  Hsla focus_ring;
  Hsla blue;
  Hsla window_background;
  Hsla panel_background;
  Hsla background;
  Hsla popover_background;
  Hsla sunken_background;
  Hsla subtle_fill;
  Hsla hover_background;
  Hsla pressed_background;
  Hsla border;
  Hsla strong_border;
  Hsla text;
  Hsla secondary_text;
  Hsla tertiary_text;
  Hsla faint_text;
  Hsla success;
  Hsla warning;
  Hsla danger;
  Hsla info;
  Hsla success_subtle;
  Hsla warning_subtle;
  Hsla info_subtle;
  Hsla overlay;
  Hsla toast_background;
  Hsla toast_text;
  Hsla toast_button_background;
  Hsla toast_button_hover_background;
  Hsla toast_danger;
  Hsla on_danger;
  Hsla selected_segment;
  Hsla thumb;
  Hsla thumb_ring;
  Hsla thumb_shadow;
  bool is_dark = false;
};

// The colour of the first pair named `key`: nothing when there is none or its value is not "#"
// with six or eight hex digits.
std::optional<Hsla> preset_color(std::span<const ColorPair> presets, std::string_view key);

// The WCAG 2.0 contrast ratio of `foreground`, composited by its alpha, over the opaque
// `background` (whose own alpha is not used).
float contrast_ratio(Hsla foreground, Hsla background);

// `color` made lighter (on a dark background) or darker (on a light one) in steps of 0.01, at
// most a hundred, until it reaches a contrast ratio of 4.5 over `background`.
Hsla ensure_contrast(Hsla color, Hsla background);

// The palette of one appearance for an accent colour; absent hover and pressed colours are
// derived from it.
UiPalette build_palette(Hsla primary, std::optional<Hsla> hover, std::optional<Hsla> active, bool dark);

// `top` painted over `under` by its alpha; the result keeps `under`'s alpha.
Hsla paint_over(Hsla top, Hsla under);

// The entry of the eight accent colours (blue, violet, pink, orange, amber, green, teal, slate)
// at `index` modulo 8.
Hsla accent_color(std::size_t index);

// The background of the waveform and track canvases.
Hsla canvas_background(bool dark);

}  // namespace ui
