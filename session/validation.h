#pragma once

// The steps of session validation that run once per rack and per strip.

#include <cstdint>
#include <expected>
#include <span>
#include <unordered_set>

#include "base/audio_error.h"
#include "session/limits.h"
#include "session/mixer.h"

namespace sound_app::session {

using BusIdSet = std::unordered_set<std::uint64_t>;

// Counts and ranges of one rack's inserts and one strip's sends; adds their
// automation points to `automation_total`.
std::expected<void, base::AudioError> check_rack(const SessionLimits& limits,
                                                 const BusIdSet& bus_ids,
                                                 std::span<const Insert> inserts,
                                                 std::span<const Send> sends,
                                                 std::uint64_t& automation_total);

// Level, pan and their lanes: "volume or pan out of range".
std::expected<void, base::AudioError> check_strip(const Strip& strip);

}  // namespace sound_app::session
