#pragma once

// Tracks and the clips placed on them.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/json/error.h"
#include "session/enum_names.h"
#include "session/extra.h"
#include "session/mixer.h"
#include "session/shared_list.h"

namespace sound_app::session {

enum class TrackKind : std::uint8_t { Dialogue, Music, Effects, Ambience, Other };

template <>
struct EnumNames<TrackKind> {
  static constexpr std::array<std::string_view, 5> names{"Dialogue", "Music", "Effects", "Ambience",
                                                         "Other"};
};

// EqualPower (not the first value) is the shape wherever one is missing.
enum class FadeShape : std::uint8_t { Linear, EqualPower, Logarithmic, Exponential, SCurve };

template <>
struct EnumNames<FadeShape> {
  static constexpr std::array<std::string_view, 5> names{"Linear", "EqualPower", "Logarithmic",
                                                         "Exponential", "SCurve"};
};

struct Fade {
  std::uint64_t length = 0;  // timeline frames; 0 is no fade
  FadeShape shape = FadeShape::EqualPower;
  [[nodiscard]] static base::json::Result<Fade> deserialize(const Json& value);
  Json serialize() const;
  friend bool operator==(const Fade&, const Fade&) = default;
};

// Switched off, ducking keeps its amount for as long as the session is open; a file holds only
// ducking that is on.
struct Ducking {
  float amount_db = 0.0f;  // how far the track is lowered while speech plays
  bool on = true;
  [[nodiscard]] static base::json::Result<Ducking> deserialize(const Json& value);
  Json serialize() const;
  friend bool operator==(const Ducking&, const Ducking&) = default;
};

// Where a track's or bus's signal goes: the master strip or a bus of the session.
struct Output {
  enum class Kind : std::uint8_t { Master, Bus };
  Kind kind = Kind::Master;
  std::uint64_t bus = 0;  // the bus id; used only by Kind::Bus

  static Output master() { return {}; }
  static Output to_bus(std::uint64_t id) { return {Kind::Bus, id}; }
  bool is_bus() const { return kind == Kind::Bus; }
  [[nodiscard]] static base::json::Result<Output> deserialize(const Json& value);
  Json serialize() const;
  friend bool operator==(const Output&, const Output&) = default;
};

// A stretch of one media file placed on a track. Timeline frame start + k plays
// media frame offset + k × (media rate ÷ session rate) ÷ stretch.
struct Clip {
  std::uint64_t id = 0;
  std::string name{};
  std::uint64_t media = 0;   // the id of a MediaRef of the session
  std::uint64_t start = 0;   // timeline frame
  std::uint64_t offset = 0;  // frame of the media file, at its own rate
  std::uint64_t length = 0;  // timeline frames
  float gain_db = 0.0f;
  Fade fade_in{};
  Fade fade_out{};
  double stretch = 1.0;
  float pitch_semitones = 0.0f;
  bool muted = false;
  Extra extra;
  // From an object only; keys it does not define are kept in `extra`.
  [[nodiscard]] static base::json::Result<Clip> deserialize(const Json& value);
  Json serialize() const;
  friend bool operator==(const Clip&, const Clip&) = default;
};

struct Track {
  std::uint64_t id = 0;
  std::string name{};
  TrackKind kind = TrackKind::Other;
  std::uint64_t channels = 1;
  SharedList<Clip> clips{};
  Strip strip{};
  Output output{};
  std::vector<Send> sends{};
  std::vector<Insert> inserts{};
  std::optional<Ducking> ducking{};
  bool armed = false;
  FadeShape crossfade = FadeShape::EqualPower;
  Extra extra;

  // A track of its own that shares this track's clip list until either edits it.
  Track clone() const { return *this; }

  bool ducks() const { return ducking && ducking->on; }

  // From an object only; keys it does not define are kept in `extra`.
  [[nodiscard]] static base::json::Result<Track> deserialize(const Json& value);
  // "crossfade" is left out when it is EqualPower.
  Json serialize() const;
};

}  // namespace sound_app::session
