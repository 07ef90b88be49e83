/*
 * Turns non-finite lengths into 0 and lays text refinements over a known style.
 */
#include "ui/style.h"

#include <cmath>

namespace ui {

float finite_or_zero(float v) { return std::isfinite(v) ? v : 0.0f; }

Length Length::px(float v) { return {Kind::Px, finite_or_zero(v)}; }
Length Length::fraction(float f) { return {Kind::Fraction, finite_or_zero(f)}; }

// Fields unset in `r` keep their value, so refining from the outermost container inwards gives
// inheritance. A size of 1.5 rems at 16 px becomes 24.
void TextStyle::refine(const TextStyleRefinement& r, float rem_size) {
  if (r.family) family = *r.family;
  if (r.size) size = r.size->rems ? r.size->value * rem_size : r.size->value;
  if (r.line_height) line_height = *r.line_height;
  if (r.weight) weight = *r.weight;
  if (r.color) color = *r.color;
  if (r.align) align = *r.align;
  if (r.italic) italic = *r.italic;
  if (r.white_space) white_space = *r.white_space;
  if (r.overflow) overflow = *r.overflow;
}

}  // namespace ui
