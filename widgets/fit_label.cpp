#include "widgets/fit_label.h"

#include <memory>

#include "ui/kit/tooltip.h"
#include "ui/text.h"
#include "ui/window.h"
#include "widgets/consuming_component.h"
#include "widgets/tooltip.h"

namespace ui::fit {

FitState measure_fit(float text_width, float label_width, std::optional<float> hide_below) {
  const bool cut = text_width > label_width + 0.5f;
  return {cut, cut && hide_below && label_width < *hide_below};
}

Div FitLabel::render(ViewContext& cx) && {
  // A new text starts from a fresh state.
  const Entity<FitState> state = cx.use_keyed_state<FitState>(part_id(id, "fit " + text), [] { return FitState{}; });
  const FitState flags = state.read(cx.app());

  Div label = std::move(base).id(id).relative_position().min_w(20).overflow_hidden().whitespace_nowrap().text_ellipsis();
  if (flags.hidden) {
    label = std::move(label).child(div().id(part_id(id, "hidden-text")).invisible().child(text));
  } else {
    label = std::move(label).child(text);
  }
  label = std::move(label).child(
      canvas(
          [state, text = text, hide_below = hide_below](Bounds bounds, ViewContext& c) {
            const FitState measured = measure_fit(measure_line(text, c.window().text_style()), bounds.size.width, hide_below);
            const FitState stored = state.read(c.app());
            if (measured.cut == stored.cut && measured.hidden == stored.hidden) return;
            state.update(c.app(), [&](FitState& s, Context<FitState>&) { s = measured; });
            c.window().refresh();
          },
          [](Bounds, Painter&, ViewContext&) {})
          .absolute()
          .top(0)
          .left(0)
          .size_full());
  if (flags.cut && !flags.hidden) {
    label = kit::with_tooltip(id, std::move(label), components::tooltip::Tip::tooltip({text, {}, {}, {}}), cx);
  }
  return label;
}

AnyElement FitLabel::into_any_element() && { return consuming_component(std::move(*this)); }

}  // namespace ui::fit
