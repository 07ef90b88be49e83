#pragma once

// The token bucket of one connection: 20 calls at once, then 2 a second.

#include <algorithm>
#include <chrono>
#include <optional>

namespace sound_app::ai_connect {

inline constexpr double kRateBurst = 20.0;
inline constexpr double kRateRefillPerSecond = 2.0;

class RateBucket {
 public:
  // Refills for the time since the last call, then takes one token if there is
  // one. Every call counts as the last call, taken or not.
  bool take(std::chrono::steady_clock::time_point now) {
    if (last_call_) {
      const std::chrono::duration<double> since = now - *last_call_;
      tokens_ = std::min(kRateBurst, tokens_ + since.count() * kRateRefillPerSecond);
    }
    last_call_ = now;
    if (tokens_ < 1.0) {
      return false;
    }
    tokens_ -= 1.0;
    return true;
  }

 private:
  double tokens_ = kRateBurst;
  std::optional<std::chrono::steady_clock::time_point> last_call_;
};

}  // namespace sound_app::ai_connect
