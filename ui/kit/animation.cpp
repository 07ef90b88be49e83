/*
 * Works out an animation's progress from the app's clock and keeps it going one frame at a time.
 * The start time and the timer live in state keyed by the element's id; each draw before the end
 * schedules a window refresh, and the draw that follows asks again.
 */
#include "ui/kit/animation.h"

#include "ui/view_context.h"
#include "ui/window.h"

#include <algorithm>

namespace ui::kit {
namespace {

struct AnimationState {
  Duration start;
  // The next frame while running; dropped with the state when the id is no longer drawn.
  TimerHandle next_frame;
};

struct ReduceMotion {
  bool on = false;
};

}  // namespace

float animation_progress(const ElementId& id, const Animation& animation, ViewContext& cx) {
  App& app = cx.app();
  Entity<AnimationState> state = cx.use_keyed_state<AnimationState>(
      part_id(id, "animation"), [&] { return AnimationState{app.now(), TimerHandle()}; });
  const Duration elapsed = app.now() - state.read(app).start;
  // The zero test also avoids a division by zero. 50 ms into 200 ms gives 0.25, and a late frame
  // is held at 1.
  const float linear_progress =
      animation.duration <= Duration::zero()
          ? 1.0f
          : std::clamp(static_cast<float>(elapsed.count()) / static_cast<float>(animation.duration.count()), 0.0f, 1.0f);
  if (linear_progress < 1) {
    // The timer keeps a handle, not the window, which may be closed before it fires.
    const WindowHandle handle = cx.window().handle();
    TimerHandle timer = app.schedule(kAnimationFrame, [handle](App& a) {
      if (Window* w = a.find_window(handle.id)) w->refresh();
    });
    state.update(app, [&](AnimationState& s, Context<AnimationState>&) { s.next_frame = std::move(timer); });
  }
  return animation.easing ? animation.easing(linear_progress) : linear_progress;
}

bool reduce_motion(App& app) { return app.has_global<ReduceMotion>() && app.global<ReduceMotion>().on; }

void set_reduce_motion(App& app, bool on) {
  // Setting the value already in force redraws nothing.
  if (reduce_motion(app) == on) return;
  app.set_global(ReduceMotion{on});
  app.refresh_windows();
}

}  // namespace ui::kit
