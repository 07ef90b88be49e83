#pragma once

#include <chrono>

#include "base/clock.h"

namespace base::testing {

// A clock for tests: both times stand still until the test moves them.
class ManualClock final : public Clock {
 public:
  std::chrono::steady_clock::time_point monotonic_now() const override { return monotonic_; }
  std::chrono::system_clock::time_point wall_now() const override { return wall_; }

  // Moves both clocks forward by the same amount.
  void advance(std::chrono::nanoseconds step) {
    monotonic_ += step;
    wall_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(step);
  }
  void set_wall(std::chrono::system_clock::time_point wall) { wall_ = wall; }

 private:
  std::chrono::steady_clock::time_point monotonic_{};
  std::chrono::system_clock::time_point wall_{};
};

}  // namespace base::testing
