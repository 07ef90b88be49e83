#pragma once

// Animations by id: the progress runs from the id's first draw over the duration, eased; a new
// id starts afresh, and a zero duration is at its end at once. Frames are asked for at 60 Hz
// until the end. The reduce-motion flag is for views to shorten or skip their animations.

#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

#include <chrono>
#include <functional>

namespace ui::kit {

using Easing = std::function<float(float)>;
inline float linear(float t) { return t; }
inline float ease_out_cubic(float t) { return 1 - (1 - t) * (1 - t) * (1 - t); }

struct Animation {
  Duration duration{};
  Easing easing = linear;
};

inline constexpr Duration kAnimationFrame = std::chrono::microseconds(16'667);

// The eased progress (0 to 1) of the animation under `id` in this frame.
float animation_progress(const ElementId& id, const Animation& animation, ViewContext& cx);

// Hands the element and the progress to `animator`, which gives back the element to draw.
template <typename E, typename Animator>
AnyElement with_animation(const ElementId& id, E element, const Animation& animation, Animator&& animator,
                          ViewContext& cx) {
  const float progress = animation_progress(id, animation, cx);
  return AnyElement(std::forward<Animator>(animator)(std::move(element), progress));
}

bool reduce_motion(App& app);
// Off by default; a change draws every window again.
void set_reduce_motion(App& app, bool on);

}  // namespace ui::kit
