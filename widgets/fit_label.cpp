/*
 * Each frame draws the label by the flags stored in the frame before, while a canvas filling the
 * label measures the real width and stores new flags. Another frame is requested only when a flag
 * changes, so a label whose measurements repeat settles.
 */
#include "widgets/fit_label.h"

#include <memory>

#include "ui/kit/tooltip.h"
#include "ui/text.h"
#include "ui/window.h"
#include "widgets/consuming_component.h"
#include "widgets/tooltip.h"

namespace ui::fit {

FitState measure_fit(float text_width, float label_width, std::optional<float> hide_below) {
  // Half a pixel of slack keeps rounding from counting as a cut: in a label 100 wide, a text of
  // 100.4 fits and one of 100.6 is cut.
  const bool cut = text_width > label_width + 0.5f;
  return {cut, cut && hide_below && label_width < *hide_below};
}

Div FitLabel::render(ViewContext& cx) && {
  // A new text starts from a fresh state.
  const Entity<FitMeasure> state =
      cx.use_keyed_state<FitMeasure>(part_id(id, "fit " + text), [] { return FitMeasure{}; });
  const FitState flags = state.read(cx.app()).flags;

  Div label = std::move(base).id(id).relative_position().min_w(20).overflow_hidden().whitespace_nowrap().text_ellipsis();
  if (flags.hidden) {
    label = std::move(label).child(div().id(part_id(id, "hidden-text")).invisible().child(text));
  } else {
    label = std::move(label).child(text);
  }
  label = std::move(label).child(
      canvas(
          [state, text = text, hide_below = hide_below](Bounds bounds, ViewContext& c) {
            const FontSpec font = font_of(c.window().text_style());
            const FitMeasure& stored = state.read(c.app());
            const float text_width = stored.font == font ? stored.text_width : measure_line(text, c.window().text_style());
            const FitState measured = measure_fit(text_width, bounds.size.width, hide_below);
            // Compared before the update, which overwrites the record that `stored` refers to. A
            // changed font alone is stored without asking for a redraw.
            const bool changed = measured.cut != stored.flags.cut || measured.hidden != stored.flags.hidden;
            if (stored.font != font || changed) {
              state.update(c.app(), [&](FitMeasure& s, Context<FitMeasure>&) { s = {measured, font, text_width}; });
            }
            if (changed) c.window().refresh();
          },
          [](Bounds, Painter&, ViewContext&) {})
          .absolute()
          .top(0)
          .left(0)
          .size_full());
  // A hidden label gets no tooltip, as there is no visible text for it to complete.
  if (flags.cut && !flags.hidden) {
    label = kit::with_tooltip(id, std::move(label), components::tooltip::Tip::tooltip({text, {}, {}, {}}), cx);
  }
  return label;
}

AnyElement FitLabel::into_any_element() && { return consuming_component(std::move(*this)); }

}  // namespace ui::fit
