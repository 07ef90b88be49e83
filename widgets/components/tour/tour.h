#pragma once

// The guided tour: a list of steps, each naming an element of the window by its id, walked one
// at a time. While a step is shown the window is dimmed except for a hole around the element,
// a ring outlines the hole, and a coach card beside it holds the step's counter, title and text
// with Skip tour, Back and Next (Done on the last step). The element stays usable through the
// hole. Its owner view draws it last, with `render_tour`, over the whole window.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/app.h"
#include "ui/element.h"
#include "ui/focus.h"
#include "ui/input/interactivity.h"
#include "ui/view_context.h"

namespace ui::components::tour {

struct TourStep {
  // The id of the element the step points at, compared as a whole text.
  std::string target;
  std::string title;
  std::string body;
  friend bool operator==(const TourStep&, const TourStep&) = default;
};

// What ended a tour.
enum class TourOutcome : std::uint8_t { Done = 0, Skipped = 1 };

class Tour {
 public:
  Tour();

  // Shows the first of `steps`, remembers what had the keyboard focus and takes it. An empty
  // list changes nothing, a running tour included.
  void start(std::vector<TourStep> steps, Window& window, Context<Tour>& cx);
  // The next step; past the last one the tour ends as done.
  void next(Window& window, Context<Tour>& cx);
  // The step before, if there is one.
  void back(Context<Tour>& cx);
  // Ends a running tour: gives the focus back and tells the subscribers the outcome.
  void finish(TourOutcome outcome, Window& window, Context<Tour>& cx);
  // Left, right, enter and escape while a tour runs; whether the key was taken.
  bool handle_key(const KeyDownEvent& event, Window& window, Context<Tour>& cx);
  // The overlay of the current step, or nothing while no step is shown or its element was not
  // drawn in the frame before.
  AnyElement render(ViewContext& view, Context<Tour>& cx);

  // `fn` hears of each ending, once the update that ended the tour is over.
  Subscription on_outcome(std::function<void(TourOutcome, App&)> fn);

  std::optional<std::size_t> current() const { return current_; }
  const std::vector<TourStep>& steps() const { return steps_; }
  const FocusHandle& focus_handle() const { return focus_; }

 private:
  struct Subscriber {
    std::shared_ptr<bool> alive;
    std::function<void(TourOutcome, App&)> fn;
  };
  void go_to(std::size_t index, Context<Tour>& cx);
  // The miss rule: frames without the target are asked for again, three times in the life of a
  // step; at the fourth the step is passed over after the frame.
  void missed_target(Window& window, Context<Tour>& cx);

  std::optional<std::size_t> current_;
  std::vector<TourStep> steps_;
  FocusHandle focus_;
  std::optional<FocusHandle> previous_focus_;
  std::uint8_t misses_ = 0;
  std::vector<Subscriber> subscribers_;
};

// The tour's view inside its owner's render: the owner puts it last, in a view that fills the
// window from its top-left corner.
AnyElement render_tour(const Entity<Tour>& tour, ViewContext& cx);

}  // namespace ui::components::tour
