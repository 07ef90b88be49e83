#pragma once

// A one-line label that never pushes its neighbours aside: a text wider than its room is cut
// with "…" and offered whole as a tooltip, or, below a threshold width, not drawn at all. Whether
// it fits is measured after layout and used by the next frame.

#include <optional>
#include <string>

#include "ui/element.h"
#include "ui/text_layout.h"
#include "ui/view_context.h"

namespace ui::fit {

// What the last measurement of a label found.
struct FitState {
  bool cut = false;     // the text was wider than the label
  bool hidden = false;  // cut, and the label narrower than its threshold
};

// Kept with the flags: the text's shaped width in the font it was shaped in, so that a frame
// shapes the text again only when the label's font changed.
struct FitMeasure {
  FitState flags;
  std::optional<FontSpec> font;
  float text_width = 0;
};

struct FitLabel {
  // When set: a cut text is hidden while the label is narrower than this.
  std::optional<float> hide_below;
  ElementId id;
  std::string text;
  // The caller's styling; the label is drawn as this box.
  Div base;

  FitLabel(ElementId id, std::string text, Div base = div()) : id(std::move(id)), text(std::move(text)), base(std::move(base)) {}
  FitLabel&& with_hide_below(float width) && { hide_below = width; return std::move(*this); }

  // Consumes the record: the label's box.
  Div render(ViewContext& cx) &&;
  AnyElement into_any_element() &&;
};

// The measurement: whether `text_width` counts as cut in a label `label_width` wide.
FitState measure_fit(float text_width, float label_width, std::optional<float> hide_below);

}  // namespace ui::fit
