#pragma once

// The clock that timers run on: the steady system clock, or a fake one that tests advance.

#include <chrono>

namespace ui {

using Duration = std::chrono::nanoseconds;

class Clock {
 public:
  virtual ~Clock() = default;
  // Time since an arbitrary start; never goes back.
  virtual Duration now() const = 0;
};

class SteadyClock final : public Clock {
 public:
  Duration now() const override;
};

class FakeClock final : public Clock {
 public:
  Duration now() const override { return now_; }
  void advance(Duration d) { now_ += d; }

 private:
  Duration now_{0};
};

}  // namespace ui
