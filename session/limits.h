#pragma once

// The fixed limits that a session, an audio format and a sound file are
// checked against: the one table of them.

#include <cstdint>
#include <expected>

#include "base/audio_error.h"

namespace sound_app::session {

struct SessionLimits {
  std::uint64_t max_tracks = 512;
  std::uint64_t max_buses = 64;
  std::uint64_t max_clips = 200000;
  std::uint64_t max_media_files = 20000;
  std::uint64_t max_effects_per_rack = 32;
  std::uint64_t max_sends_per_strip = 16;
  std::uint64_t max_automation_points = 1000000;
  std::uint64_t max_markers = 20000;
  std::uint64_t max_name_chars = 1000;
};

// The formats of the audio that is decoded: media files, imported files and
// any stream handed to a decoder.
struct AudioLimits {
  std::uint64_t max_channels = 32;
  std::uint32_t min_sample_rate = 1000;
  std::uint32_t max_sample_rate = 768000;
  std::uint64_t max_samples = 1500000000;
  // Limits that only the audio decoders read.
  std::uint64_t max_packets = 200000000;        // packets read from one stream
  std::uint64_t max_metadata_bytes = 16777216;  // one metadata chunk read into memory
  std::uint64_t max_stream_bytes = 536870912;   // bytes buffered from one stream
  std::uint64_t max_cue_points = 20000;
  std::uint32_t max_bad_packets_in_row = 64;
  std::uint32_t max_bad_packets = 4096;
  std::uint32_t max_chunk_headers = 100000;
};

// A sound file open for editing, as the single-file reader and the check
// before every edit take it: fewer channels than a decoded format may have;
// its sample rates and samples are those of AudioLimits. The marker limits
// also bound a marker list read into the file.
struct SoundFileLimits {
  std::uint64_t max_channels = 8;
  std::uint64_t max_markers = 20000;
  std::uint64_t max_marker_name_chars = 1000;  // characters kept of a marker's name
  std::uint64_t max_marker_note_chars = 4000;  // characters kept of a marker's note
};

// Refuses 0 channels ("no channels"), more than `max_channels` ("{} channels")
// and a rate outside the range ("sample rate {} Hz").
[[nodiscard]] std::expected<void, base::AudioError> check_audio_format(const AudioLimits& limits,
                                                                       std::uint32_t sample_rate,
                                                                       std::uint64_t channels);

}  // namespace sound_app::session
