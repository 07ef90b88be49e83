/*
 * Runs a tour as a small state machine whose position is an optional index: empty means no tour is
 * running. Starting takes the focus, moving changes the index and asks for a render, and finishing
 * clears the index, returns the focus and informs subscribers. Rendering looks up the target's
 * bounds and either draws the overlay or counts a miss, and enough misses move the tour on by
 * themselves.
 */
#include "widgets/components/tour/tour.h"

#include <utility>

#include "ui/input/dispatch.h"
#include "ui/window.h"
#include "widgets/components/tour/tour_anchors.h"
#include "widgets/components/tour/tour_overlay.h"

namespace ui::components::tour {
namespace {

// Frames asked for again while a step's element is not drawn; the next miss passes it over.
constexpr std::uint8_t kMissesAskedAgain = 3;

}  // namespace

Tour::Tour() : focus_(FocusHandle::make(false)) {}

void Tour::start(std::vector<TourStep> steps, Window& window, Context<Tour>& cx) {
  if (steps.empty()) return;
  steps_ = std::move(steps);
  current_ = 0;
  misses_ = 0;
  // A start during a running tour finds the tour's own handle focused: what had the focus
  // before the first start stays the one to give it back to.
  const std::optional<FocusHandle>& focused = window.input().focused;
  if (focused != focus_) {
    // Only a handle that is really focused in this window is remembered; otherwise any older one
    // is cleared.
    previous_focus_ = focused && is_focused(window, *focused) ? focused : std::optional<FocusHandle>();
  }
  focus(window, focus_);
  cx.notify();
}

void Tour::next(Window& window, Context<Tour>& cx) {
  if (!current_) return;
  // With three steps, index 1 goes to 2, and index 2 ends the tour.
  if (*current_ + 1 < steps_.size()) {
    go_to(*current_ + 1, cx);
  } else {
    finish(TourOutcome::Done, window, cx);
  }
}

void Tour::back(Context<Tour>& cx) {
  if (current_ && *current_ > 0) go_to(*current_ - 1, cx);
}

void Tour::finish(TourOutcome outcome, Window& window, Context<Tour>& cx) {
  // Emptying the index first makes a second call return here, so each ending is announced once.
  if (!std::exchange(current_, std::nullopt)) return;
  if (previous_focus_) focus(window, *std::exchange(previous_focus_, std::nullopt));
  std::erase_if(subscribers_, [](const Subscriber& s) { return !*s.alive; });
  if (!subscribers_.empty()) {
    // The deferred call works on a copy of the list, so callbacks may subscribe meanwhile. The
    // flag is tested again because an earlier callback may have ended a later subscription.
    cx.app().defer([subscribers = subscribers_, outcome](App& app) {
      for (const Subscriber& s : subscribers) {
        if (*s.alive) s.fn(outcome, app);
      }
    });
  }
  cx.notify();
}

bool Tour::handle_key(const KeyDownEvent& event, Window& window, Context<Tour>& cx) {
  if (!current_) return false;
  const std::string& key = event.keystroke.key;
  if (key == "left") {
    // Left on the first step moves nothing but still counts as taken.
    back(cx);
  } else if (key == "right" || key == "enter") {
    next(window, cx);
  } else if (key == "escape") {
    finish(TourOutcome::Skipped, window, cx);
  } else {
    return false;
  }
  return true;
}

AnyElement Tour::render(ViewContext& view, Context<Tour>& cx) {
  if (!current_ || *current_ >= steps_.size()) return {};
  Window& window = view.window();
  const TourStep& step = steps_[*current_];
  // The bounds are read before the window's entries are taken, and the taking happens on a miss
  // too.
  const std::optional<Bounds> target = TourAnchors::bounds_of(step.target, window.id(), view.app());
  TourAnchors::take_window_entries(window.id(), view.app());
  if (!target) {
    missed_target(window, cx);
    return {};
  }
  return tour_overlay({.step = step, .index = *current_, .total = steps_.size(), .target = *target, .focus = focus_,
                       .tour = cx.weak_entity()},
                      view);
}

Subscription Tour::on_outcome(std::function<void(TourOutcome, App&)> fn) {
  auto alive = std::make_shared<bool>(true);
  subscribers_.push_back({alive, std::move(fn)});
  return Subscription(std::move(alive));
}

void Tour::go_to(std::size_t index, Context<Tour>& cx) {
  current_ = index;
  misses_ = 0;
  cx.notify();
}

void Tour::missed_target(Window& window, Context<Tour>& cx) {
  // Misses 1 to 3 ask for another frame; the fourth moves on, which on the last step ends the tour
  // as done.
  if (++misses_ <= kMissesAskedAgain) {
    window.refresh();
    return;
  }
  misses_ = 0;
  // Deferred because this runs inside the tour's own update during a render; the weak reference
  // lets the tour go away first.
  cx.app().defer([tour = cx.weak_entity(), handle = window.handle()](App& app) {
    static_cast<void>(app.update_window(handle, [&](Window& w, App& a) {
      static_cast<void>(tour.update(a, [&](Tour& t, Context<Tour>& c) { t.next(w, c); }));
    }));
  });
}

AnyElement render_tour(const Entity<Tour>& tour, ViewContext& cx) {
  return tour.update(cx.app(), [&](Tour& t, Context<Tour>& c) { return t.render(cx, c); });
}

}  // namespace ui::components::tour
