#pragma once

// Mixer strips, sends, inserts and automation lanes: plain values owned by the
// track, bus or session that holds them; copies are deep.

#include <cstdint>
#include <map>
#include <vector>

#include "base/json/error.h"
#include "session/effect.h"
#include "session/enum_names.h"
#include "session/extra.h"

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

  // Points keep the order of the array; nothing is sorted or merged.
  [[nodiscard]] static base::json::Result<std::vector<AutoPoint>> deserialize_list(const Json& value);
  static Json serialize_list(const std::vector<AutoPoint>& points);
  Json serialize() const;
  friend bool operator==(const AutoPoint&, const AutoPoint&) = default;
};

// The points are meant to be in ascending order of `at`, one per position. A lane
// read from a file keeps them as stored, so users must not assume either.
struct Automation {
  std::vector<AutoPoint> points{};

  [[nodiscard]] static base::json::Result<Automation> deserialize(const Json& value);
  Json serialize() const;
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
  Automation volume_automation{};  // values in dB
  Automation pan_automation{};     // values −1 … +1

  [[nodiscard]] static base::json::Result<Strip> deserialize(const Json& value);
  Json serialize() const;
  friend bool operator==(const Strip&, const Strip&) = default;
};

struct Send {
  std::uint64_t bus = 0;  // the id of the receiving bus
  float level_db = 0.0f;
  bool pre_fader = false;
  Automation automation{};  // the level over time, in dB

  [[nodiscard]] static base::json::Result<std::vector<Send>> deserialize_list(const Json& value);
  static Json serialize_list(const std::vector<Send>& sends);
  friend bool operator==(const Send&, const Send&) = default;
};

struct Insert {
  Effect effect;
  bool enabled = true;
  // One lane per automated parameter number, ascending.
  std::map<std::uint64_t, Automation> automation{};

  [[nodiscard]] static base::json::Result<std::vector<Insert>> deserialize_list(const Json& value);
  // An object keyed by parameter numbers in plain decimal digits.
  [[nodiscard]] static base::json::Result<std::map<std::uint64_t, Automation>> deserialize_lanes(
      const Json& value);
  static Json serialize_list(const std::vector<Insert>& inserts);
  friend bool operator==(const Insert&, const Insert&) = default;
};

}  // namespace sound_app::session
