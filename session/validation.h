#pragma once

// The steps of session validation that run once per rack and per strip.

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "base/audio_error.h"
#include "session/limits.h"
#include "session/mixer.h"

namespace sound_app::session {

// A set of ids built once per validation: one flat table probed linearly, so
// that looking up the media of every clip costs about one cache line.
class IdSet {
 public:
  explicit IdSet(const std::vector<std::uint64_t>& ids);
  bool contains(std::uint64_t id) const;
  std::size_t size() const { return size_; }

 private:
  static constexpr std::uint64_t kEmpty = ~std::uint64_t{0};
  std::size_t slot_of(std::uint64_t id) const;

  std::vector<std::uint64_t> slots_;  // kEmpty marks a free slot
  bool holds_empty_value_ = false;    // whether kEmpty itself is a member
  std::size_t size_ = 0;
};

using BusIdSet = IdSet;

// Counts and ranges of one rack's inserts and one strip's sends; adds their
// automation points to `automation_total`.
[[nodiscard]] std::expected<void, base::AudioError> check_rack(const SessionLimits& limits,
                                                               const BusIdSet& bus_ids,
                                                               std::span<const Insert> inserts,
                                                               std::span<const Send> sends,
                                                               std::uint64_t& automation_total);

// Level, pan and their lanes: "volume or pan out of range".
[[nodiscard]] std::expected<void, base::AudioError> check_strip(const Strip& strip);

}  // namespace sound_app::session
