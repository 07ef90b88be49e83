#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "audio/export/export_metadata.h"
#include "session/marker.h"

namespace sound_app::audio {

// Most chapters that one file carries.
inline constexpr std::size_t kMaxChapters = 999;

// The markers that start inside a file of `frames` frames as chapters, by
// start (of equal starts only the first, at most 999); each ends where the next
// begins, the last at the end of the file. Times are whole milliseconds rounded
// down; names lose their control characters and are cut after 200 characters.
// Empty for a sample rate of 0.
std::vector<Chapter> markers_in_range(std::span<const session::Marker> markers,
                                      std::uint32_t sample_rate, std::uint64_t frames);

}  // namespace sound_app::audio
