/*
 * Maps the widget palette onto the roles the document areas draw with, and packs a colour into one
 * 32-bit word.
 */
#include "editor/area/area_colours.h"

#include <algorithm>

#include "base/saturating.h"

namespace sound_app::editor {
namespace {

// Rounding into an unsigned type saturates, so a negative value is 0 before the clamp cuts the top
// at 255; 0.5 gives 127.5 and so 128.
std::uint32_t component(float value) {
  return std::clamp<std::uint32_t>(base::saturating_round<std::uint32_t>(static_cast<double>(value) * 255.0), 0, 255);
}

}  // namespace

AreaColours area_colours(const ui::UiPalette& p) {
  // Our names for the palette's members (the design notes list the mapping).
  return {.canvas = ui::canvas_background(p.is_dark),
          .primary = p.primary,
          .primary_foreground = p.primary_foreground,
          .primary_soft = p.primary_subtle,
          .selection_ring = p.blue,
          .ruler_background = p.panel_background,
          .lane_background = p.sunken_background,
          .separator = p.border,
          .tick = p.strong_border,
          .clip_text = p.text,
          .muted_text = p.secondary_text,
          .fade_fill = p.tertiary_text,
          .faint = p.faint_text,
          .missing_text = p.warning,
          .recording = p.danger};
}

std::uint32_t colour_word(ui::Hsla colour) {
  const ui::Rgba c = colour.to_rgba();
  // This relies on component staying within 255: a larger value would spill into the next
  // component's bits.
  return component(c.r) | component(c.g) << 8 | component(c.b) << 16 | component(c.a) << 24;
}

}  // namespace sound_app::editor
