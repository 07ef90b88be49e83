#pragma once

// Mixer strips, sends, inserts and automation lanes: plain values owned by the
// track, bus or session that holds them; copies are deep.

#include <cstdint>
#include <map>
#include <vector>

#include "session/effect.h"
#include "session/enum_names.h"

namespace sound_app::session {

// How a lane moves from one point to the next: Linear by t, Hold keeps the value
// until the next point, Smooth by t²·(3 − 2t).
enum class AutoCurve : std::uint8_t { Linear, Hold, Smooth };

template <>
struct EnumNames<AutoCurve> {
  static constexpr std::array<std::string_view, 3> names{"Linear", "Hold", "Smooth"};
};

struct AutoPoint {
  std::uint64_t at = 0;  // frames at the session's rate
  float value = 0.0f;    // in the lane's unit
  AutoCurve curve = AutoCurve::Linear;
  friend bool operator==(const AutoPoint&, const AutoPoint&) = default;
};

// The points are meant to be in ascending order of `at`, one per position. A lane
// read from a file keeps them as stored, so users must not assume either.
struct Automation {
  std::vector<AutoPoint> points;
  friend bool operator==(const Automation&, const Automation&) = default;
};

enum class PanLaw : std::uint8_t { ConstantPower, Compromise, Linear, Balance };

template <>
struct EnumNames<PanLaw> {
  static constexpr std::array<std::string_view, 4> names{"ConstantPower", "Compromise", "Linear",
                                                         "Balance"};
};

struct Strip {
  float volume_db = 0.0f;
  float pan = 0.0f;  // −1 left … +1 right
  PanLaw pan_law = PanLaw::ConstantPower;
  bool mute = false;
  bool solo = false;
  Automation volume_automation;  // values in dB
  Automation pan_automation;     // values −1 … +1
  friend bool operator==(const Strip&, const Strip&) = default;
};

struct Send {
  std::uint64_t bus = 0;  // the id of the receiving bus
  float level_db = 0.0f;
  bool pre_fader = false;
  Automation automation;  // the level over time, in dB
  friend bool operator==(const Send&, const Send&) = default;
};

struct Insert {
  Effect effect;
  bool enabled = true;
  // One lane per automated parameter number, ascending.
  std::map<std::uint64_t, Automation> automation;
  friend bool operator==(const Insert&, const Insert&) = default;
};

}  // namespace sound_app::session
