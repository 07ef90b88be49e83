#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "session/marker.h"

namespace sound_app::audio {

// A raw chunk of a WAV source that a later save writes back ("iXML", "bext").
struct CarriedChunk {
  // The four identifier bytes as stored, read as a little-endian number.
  std::uint32_t id = 0;
  std::vector<std::uint8_t> bytes;

  friend bool operator==(const CarriedChunk&, const CarriedChunk&) = default;
};

// The texts of a WAV file's INFO list; a field is absent when no sub-chunk of
// its identifier was there.
struct InfoTexts {
  std::optional<std::string> title;    // INAM
  std::optional<std::string> artist;   // IART
  std::optional<std::string> album;    // IPRD
  std::optional<std::string> comment;  // ICMT
};

// What the first walk of a WAV file finds: INFO texts and the markers of its
// cue points, sorted by start (stable).
struct WavTagsAndMarkers {
  InfoTexts texts;
  std::vector<session::Marker> markers;
};

// The outcome of the two walks; each is absent when that walk gave up.
struct WavMetadata {
  std::optional<WavTagsAndMarkers> tags_and_markers;
  std::optional<std::vector<CarriedChunk>> carried;
};

// Most chunk headers examined, cue points and label records collected, and
// bytes of one chunk (and of all carried chunks) read into memory.
inline constexpr std::uint64_t kMaxWavChunkHeaders = 100'000;
inline constexpr std::uint64_t kMaxCuePoints = 20'000;
inline constexpr std::uint64_t kMaxLabelRecords = 60'000;
inline constexpr std::uint64_t kMaxWavChunkBytes = 16'777'216;

// Walks the RIFF/WAVE file twice: for its INFO texts and cue-point markers,
// and for the chunks to carry. Never fails: a walk that gives up (an
// unreadable file, too many headers, cue points or labels) contributes
// nothing. RF64 files have no metadata here.
WavMetadata read_wav_metadata(const std::filesystem::path& path);

}  // namespace sound_app::audio
