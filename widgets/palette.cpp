/*
 * Builds a palette from an accent colour, copying the fixed entries from one of two tables and
 * deriving the others by contrast. `contrast_ratio` is the measure behind it all: it flattens the
 * foreground onto the background and compares luminances, and the helpers for text, foreground and
 * focus ring choose or search by its result. `build_palette` fills the fixed entries first,
 * because the derived colours are tested against the backgrounds among them.
 */
#include "widgets/palette.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace ui {
namespace {

// Clamping makes shifts and repeated steps stop at black or white.
Hsla with_lightness(Hsla color, float lightness) {
  color.l = std::clamp(lightness, 0.0f, 1.0f);
  return color;
}

// Turns an sRGB channel into linear light, with a straight piece near black and a power curve
// above it; 0.5 becomes about 0.214.
float channel_luminance(float c) { return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f); }

// Alpha is ignored, so a translucent colour has to go through `composite` first. The weights add
// up to 1, which gives white a luminance of 1.
float relative_luminance(Rgba c) {
  return 0.2126f * channel_luminance(c.r) + 0.7152f * channel_luminance(c.g) + 0.0722f * channel_luminance(c.b);
}

// White at alpha 0.25 over black gives 0.25 in each channel, now opaque.
Rgba composite(Rgba foreground, Rgba background) {
  const float a = foreground.a;
  if (a >= 1) return foreground;
  if (a <= 0) return background;
  auto mix = [a](float fg, float bg) { return std::clamp(fg * a + bg * (1 - a), 0.0f, 1.0f); };
  return {mix(foreground.r, background.r), mix(foreground.g, background.g), mix(foreground.b, background.b), 1};
}

// The value of every entry from `blue` on, 0xrrggbbaa, for one appearance.
struct FixedEntries {
  // The two tables initialise these fields by position, so adding, removing or moving one means
  // the same change in both. A value missing at the end of a table would compile and become 0, a
  // fully transparent black.
  std::uint32_t blue, window_background, panel_background, background, popover_background, sunken_background,
      subtle_fill, hover_background, pressed_background, border, strong_border, text, secondary_text, tertiary_text,
      faint_text, success, warning, danger, info, success_subtle, warning_subtle, info_subtle, overlay,
      toast_background, toast_text, toast_button_background, toast_button_hover_background, toast_danger, on_danger,
      selected_segment, thumb, thumb_ring, thumb_shadow;
};

constexpr FixedEntries kDarkEntries{
    0x4b8dffff, 0x141416ff, 0x222225ff, 0x1b1b1eff, 0x2a2a2eff, 0x111113ff, 0x00000047, 0xffffff12, 0xffffff1f,
    0x2e2e33ff, 0x74747cff, 0xf4f4f5ff, 0xb4b4bcff, 0x8f8f98ff, 0x5c5c63ff, 0x3ecf7aff, 0xf0b429ff, 0xff6b62ff,
    0x6aa5ffff, 0x3ecf7a24, 0xf0b42924, 0x6aa5ff24, 0x0000007a, 0x2f2f33ff, 0xf4f4f5ff, 0xffffff1a, 0xffffff2e,
    0xff6b62ff, 0xffffffff, 0xffffff21, 0xffffffff, 0x0000002e, 0x00000040};

constexpr FixedEntries kLightEntries{
    0x2f7bf6ff, 0xececefff, 0xf6f6f7ff, 0xfbfbfcff, 0xffffffff, 0xe4e4e8ff, 0x0000000d, 0x18181b0f, 0x18181b1c,
    0xe4e4e7ff, 0x8e8e96ff, 0x18181bff, 0x52525bff, 0x6b6b74ff, 0xa1a1aaff, 0x16803cff, 0xa15c00ff, 0xc4231bff,
    0x2457d6ff, 0x16803c1a, 0xe08c0024, 0x2457d61a, 0x0000005c, 0x1f1f22ff, 0xf4f4f5ff, 0xffffff1a, 0xffffff2e,
    0xff6b62ff, 0xffffffff, 0xffffffff, 0xffffffff, 0x0000002e, 0x00000040};

// Each field is copied by name; one left out here would keep the default colour of `UiPalette` in
// both appearances.
void fill_fixed_entries(UiPalette& p, const FixedEntries& e) {
  p.blue = rgba(e.blue);
  p.window_background = rgba(e.window_background);
  p.panel_background = rgba(e.panel_background);
  p.background = rgba(e.background);
  p.popover_background = rgba(e.popover_background);
  p.sunken_background = rgba(e.sunken_background);
  p.subtle_fill = rgba(e.subtle_fill);
  p.hover_background = rgba(e.hover_background);
  p.pressed_background = rgba(e.pressed_background);
  p.border = rgba(e.border);
  p.strong_border = rgba(e.strong_border);
  p.text = rgba(e.text);
  p.secondary_text = rgba(e.secondary_text);
  p.tertiary_text = rgba(e.tertiary_text);
  p.faint_text = rgba(e.faint_text);
  p.success = rgba(e.success);
  p.warning = rgba(e.warning);
  p.danger = rgba(e.danger);
  p.info = rgba(e.info);
  p.success_subtle = rgba(e.success_subtle);
  p.warning_subtle = rgba(e.warning_subtle);
  p.info_subtle = rgba(e.info_subtle);
  p.overlay = rgba(e.overlay);
  p.toast_background = rgba(e.toast_background);
  p.toast_text = rgba(e.toast_text);
  p.toast_button_background = rgba(e.toast_button_background);
  p.toast_button_hover_background = rgba(e.toast_button_hover_background);
  p.toast_danger = rgba(e.toast_danger);
  p.on_danger = rgba(e.on_danger);
  p.selected_segment = rgba(e.selected_segment);
  p.thumb = rgba(e.thumb);
  p.thumb_ring = rgba(e.thumb_ring);
  p.thumb_shadow = rgba(e.thumb_shadow);
}

// The dark text colour that stands in for white on a light accent.
Hsla near_black() { return rgb(0x111113); }

// White is taken as soon as it reaches 4.5; below that the higher ratio decides, and a tie goes to
// white. On an accent of luminance 0.5 white has 1.05 / 0.55 = 1.9 and the dark colour about 9.9,
// so the dark one is taken.
Hsla foreground_on(Hsla primary) {
  const float white_ratio = contrast_ratio(white(), primary);
  if (white_ratio >= 4.5f) return white();
  return white_ratio >= contrast_ratio(near_black(), primary) ? white() : near_black();
}

// The primary text at the lowest alpha, from 0.55 of its own, that stands out by 3 against each
// of the surfaces it is drawn on.
Hsla visible_ring(Hsla primary_text, std::span<const Hsla> surfaces) {
  Hsla ring = primary_text.opacity(0.55f);
  auto stands_out = [&] {
    // A translucent ring looks different on each surface, so the ratio is worked out for each one
    // separately.
    return std::ranges::all_of(surfaces, [&](Hsla surface) { return contrast_ratio(ring, surface) >= 3; });
  };
  while (!stands_out() && ring.a < 1) ring.a = std::min(ring.a + 0.05f, 1.0f);
  // At full alpha the search ends, and the ring is returned even if some surface still gives less
  // than 3.
  return ring;
}

constexpr std::array<std::uint32_t, 8> kAccentPalette{0x3b82f6, 0x8b5cf6, 0xe94b9b, 0xf2711c,
                                                      0xe0a800, 0x22a55a, 0x13a8a0, 0x6b7a90};

}  // namespace

std::optional<Hsla> preset_color(std::span<const ColorPair> presets, std::string_view key) {
  auto pair = std::ranges::find(presets, key, &ColorPair::first);
  if (pair == presets.end()) return std::nullopt;
  return parse_hex_color(pair->second);
}

float contrast_ratio(Hsla foreground, Hsla background) {
  const Rgba back = background.to_rgba();
  const float composite_luminance = relative_luminance(composite(foreground.to_rgba(), back));
  const float background_luminance = relative_luminance(back);
  // Ordering the two keeps the ratio at 1 or more whichever is lighter; white on black gives 1.05
  // / 0.05 = 21.
  const auto [darker, lighter] = std::minmax(composite_luminance, background_luminance);
  return (lighter + 0.05f) / (darker + 0.05f);
}

Hsla ensure_contrast(Hsla color, Hsla background) {
  // Near luminance 0.18 black and white contrast about equally with the background. At or below it
  // white reaches at least 1.05 / 0.23 = 4.5, above it black does, so an opaque colour moves
  // towards the end that can meet the goal.
  const float step = relative_luminance(background.to_rgba()) <= 0.18f ? 0.01f : -0.01f;
  // A hundred steps of 0.01 span the whole range of lightness, from any start to its end.
  for (int i = 0; i < 100; ++i) {
    if (contrast_ratio(color, background) >= 4.5f) break;
    color = with_lightness(color, color.l + step);
  }
  return color;
}

UiPalette build_palette(Hsla primary, std::optional<Hsla> hover, std::optional<Hsla> active, bool dark) {
  UiPalette p;
  fill_fixed_entries(p, dark ? kDarkEntries : kLightEntries);
  p.is_dark = dark;
  p.primary = primary;
  // A lightness of 0.5 becomes 0.54 for hover and 0.47 for pressed in the dark appearance, 0.44
  // and 0.38 in the light one.
  p.primary_hover = hover.value_or(with_lightness(primary, primary.l + (dark ? 0.04f : -0.06f)));
  p.primary_active = active.value_or(with_lightness(primary, primary.l + (dark ? -0.03f : -0.12f)));
  p.primary_foreground = foreground_on(primary);
  // Both surfaces of one appearance are dark, or both light, so the second pass moves the
  // lightness the same way as the first and cannot undo it.
  p.primary_text = ensure_contrast(ensure_contrast(primary, p.background), p.popover_background);
  p.primary_subtle = primary.opacity(dark ? 0.24f : 0.12f);
  const std::array surfaces{p.panel_background, p.background, p.popover_background};
  p.focus_ring = visible_ring(p.primary_text, surfaces);
  return p;
}

Hsla paint_over(Hsla top, Hsla under) {
  // An opaque `top` comes back as it is, with its own alpha; only the mix below takes the alpha of
  // `under`.
  if (top.a >= 1) return top;
  if (top.a <= 0) return under;
  // Mixing is done in RGB, as averaging two hues could pass through an unrelated colour.
  const Rgba a = top.to_rgba();
  const Rgba b = under.to_rgba();
  auto mix = [t = top.a](float over, float base) { return base * (1 - t) + over * t; };
  return Hsla::from_rgba({mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), b.a});
}

// Index 9 gives the second colour, so a running count cycles through the list.
Hsla accent_color(std::size_t index) { return rgb(kAccentPalette[index % kAccentPalette.size()]); }

Hsla canvas_background(bool dark) {
  return dark ? hsla(240.0f / 360, 0.043478258f, 0.09019608f, 1) : hsla(240.0f / 360, 0.05660379f, 0.89607847f, 1);
}

}  // namespace ui
