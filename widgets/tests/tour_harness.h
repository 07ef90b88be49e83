#pragma once

// A window for the tour's tests: targets drawn where a test puts them, each with its anchor and
// a click counter, a text input to hold the focus, and the tour drawn last over them.

#include <map>
#include <string>
#include <vector>

#include "ui/kit/root.h"
#include "ui/kit/text_input.h"
#include "widgets/components/tour/tour.h"
#include "widgets/components/tour/tour_anchors.h"
#include "widgets/testing/widget_harness.h"

namespace ui::components::tour::testing {

class TourHarness : public ui::test::WidgetHarness {
 public:
  explicit TourHarness(bool dark = false, Size size = {1000, 700}) : WidgetHarness(dark), size_(size) {
    tour = app().new_entity<Tour>();
    outcome_subscription_ = tour.update(app(), [&](Tour& t, Context<Tour>&) {
      return t.on_outcome([this](TourOutcome outcome, App&) { outcomes.push_back(outcome); });
    });
  }

  // Opens the window; the view reads `targets` at every frame.
  void open() {
    render([this](ViewContext& cx) {
      Div root = kit::root().relative_position().bg(palette().window_background);
      const Entity<kit::TextInputState> field = kit::use_text_input("field", cx);
      root = std::move(root).child(div().absolute().left(20).top(600).w(200).child(kit::text_input("field", field, cx)));
      for (const auto& [id, box] : targets) {
        root = std::move(root).child(div()
                                         .id(id)
                                         .absolute()
                                         .left(box.origin.x)
                                         .top(box.origin.y)
                                         .w(box.size.width)
                                         .h(box.size.height)
                                         .bg(palette().subtle_fill)
                                         .on_click([this, id](const ClickEvent&, EventContext&) { ++clicks[id]; })
                                         .child(tour_anchor_canvas(id)));
      }
      if (tour) root = std::move(root).child(render_tour(tour, cx));
      return std::move(root).into_any_element();
    }, size_);
  }

  // Runs `fn(tour, window, context)` inside an update of the window and of the tour, then runs
  // until idle.
  template <typename Fn>
  void with_tour(Fn&& fn) {
    static_cast<void>(app().update_window(window().handle(), [&](Window& w, App& a) {
      tour.update(a, [&](Tour& t, Context<Tour>& c) { fn(t, w, c); });
    }));
    run_until_idle();
  }
  void start(std::vector<TourStep> steps) {
    with_tour([&](Tour& t, Window& w, Context<Tour>& c) { t.start(std::move(steps), w, c); });
  }
  std::optional<std::size_t> current() { return tour.read(app()).current(); }
  // Draws one frame, whether asked for or not, and nothing after it.
  void one_frame() {
    window().refresh();
    app().draw_windows();
  }

  Entity<Tour> tour;
  std::map<std::string, Bounds> targets;
  std::map<std::string, int> clicks;
  std::vector<TourOutcome> outcomes;

 private:
  Size size_;
  Subscription outcome_subscription_;
};

inline std::vector<TourStep> steps_on(std::initializer_list<const char*> targets) {
  std::vector<TourStep> steps;
  for (const char* target : targets) steps.push_back({target, std::string("Title of ") + target, "The body."});
  return steps;
}

}  // namespace ui::components::tour::testing
