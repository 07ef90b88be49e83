#pragma once

// A multitrack session: the value each history step of a session document holds.
// Its tracks, buses, media and markers are shared lists copied on write, so a
// clone for the next edit copies none of them.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <vector>

#include "base/audio_error.h"
#include "session/document_error.h"
#include "session/extra.h"
#include "session/limits.h"
#include "session/marker.h"
#include "session/media_ref.h"
#include "session/mixer.h"
#include "session/shared_list.h"
#include "session/track.h"

namespace sound_app::session {

struct Span {
  std::uint64_t start = 0;
  std::uint64_t end = 0;
  [[nodiscard]] static base::json::Result<Span> deserialize(const Json& value);
  Json serialize() const;
  friend bool operator==(const Span&, const Span&) = default;
};

struct LoudnessTarget {
  double lufs = 0.0;
  double true_peak_db = 0.0;
  [[nodiscard]] static base::json::Result<LoudnessTarget> deserialize(const Json& value);
  Json serialize() const;
  friend bool operator==(const LoudnessTarget&, const LoudnessTarget&) = default;
};

struct Bus {
  std::uint64_t id = 0;
  std::string name{};
  Strip strip{};
  Output output{};
  std::vector<Send> sends{};
  std::vector<Insert> inserts{};
  Extra extra;

  // From an object only; keys it does not define are kept in `extra`.
  [[nodiscard]] static base::json::Result<Bus> deserialize(const Json& value);
  Json serialize() const;
};

struct Session {
  std::uint32_t sample_rate = 0;
  SharedList<Track> tracks{};
  SharedList<Bus> buses{};
  Strip master{};
  std::vector<Insert> master_inserts{};
  SharedList<MediaRef> media{};
  SharedList<Marker> markers{};
  std::optional<Span> loop_span{};
  std::optional<Span> punch{};
  std::optional<LoudnessTarget> loudness_target{};
  std::uint64_t next_id = 0;  // 0 counts as 1
  Extra extra;

  // An empty session at `sample_rate` whose first id is 1.
  static Session create(std::uint32_t sample_rate);

  // Shares the four lists; copies the master strip, master inserts and the rest.
  Session clone() const { return *this; }
  // The same copy in a record of its own, for taking a session out of a step.
  std::unique_ptr<Session> clone_boxed() const { return std::make_unique<Session>(clone()); }

  // Hands out the next track or clip id (never 0). Refuses once the ids come near
  // the end of the range, where a saved session could no longer be read back.
  [[nodiscard]] std::expected<std::uint64_t, base::AudioError> take_next_id();

  // The largest clip end over all tracks, saturating at the largest u64; 0
  // without clips.
  std::uint64_t length() const;

  // Reads the session object; checks no limits, ids or references.
  [[nodiscard]] static base::json::Result<Session> deserialize(const Json& value);
  // All eleven keys, then `extra`. Fails only for a media path that is not UTF-8.
  [[nodiscard]] base::json::Result<Json> serialize() const;

  // Checks the limits and consistency rules in their fixed order; the first
  // fault is the error. Changes nothing.
  [[nodiscard]] std::expected<void, base::AudioError> validate(const SessionLimits& limits) const;

  // Positions in `buses` such that every bus comes after the buses feeding it
  // (last-in first-out among ready buses); refuses a routing loop.
  [[nodiscard]] static std::expected<std::vector<std::size_t>, base::AudioError> bus_order(
      const SharedList<Bus>& buses);

  // Reads the stored session value, validates it with the standard limits and
  // raises `next_id` above every id it holds.
  [[nodiscard]] static std::expected<Session, DocumentError> from_value(const Json& value);
};

// Ids stay below this so that a saved session reads back (its next id included).
inline constexpr std::uint64_t kIdCeiling = 9223372036854775807u;  // 2^63 − 1

}  // namespace sound_app::session
