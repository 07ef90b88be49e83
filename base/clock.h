#pragma once

#include <chrono>

namespace base {

// The two clocks of the program, behind an interface so that tests can set the
// time. Code that needs the time takes a `const Clock&`; the program passes
// system_clock().
class Clock {
 public:
  virtual ~Clock() = default;
  // Steady time for durations; never goes back.
  virtual std::chrono::steady_clock::time_point monotonic_now() const = 0;
  // Calendar time for stamps and names.
  virtual std::chrono::system_clock::time_point wall_now() const = 0;
};

// The operating system's clocks.
const Clock& system_clock();

}  // namespace base
