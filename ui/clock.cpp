/*
 * Reads the monotonic system clock, converted to nanoseconds since its epoch.
 */
#include "ui/clock.h"

namespace ui {

Duration SteadyClock::now() const {
  return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now().time_since_epoch());
}

}  // namespace ui
