#pragma once

// Timing one frame of an offscreen window for the benchmarks: build and layout, then paint.

#include <chrono>

#include "ui/test/offscreen.h"
#include "ui/window.h"

namespace ui::test {

struct FrameTimes {
  double layout_seconds = 0;  // build, layout and prepaint
  double paint_seconds = 0;
};

inline FrameTimes timed_frame(Window& window, OffscreenWindow& offscreen) {
  using Clock = std::chrono::steady_clock;
  const auto start = Clock::now();
  window.refresh();
  window.draw();
  const auto laid = Clock::now();
  offscreen.paint();
  const auto painted = Clock::now();
  return {std::chrono::duration<double>(laid - start).count(), std::chrono::duration<double>(painted - laid).count()};
}

}  // namespace ui::test
