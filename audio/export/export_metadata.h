#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/picture.h"
#include "session/marker.h"

namespace sound_app::audio {

// What an export writes besides the samples. Empty tags are absent.
struct ExportMetadata {
  std::string title;
  std::string artist;
  std::string album;
  std::string comment;
  std::optional<Picture> picture;
  // In the document's order; a length above 0 makes a region.
  std::vector<session::Marker> markers;
  // Triangular dither when samples are reduced to 16 or 24 bits.
  bool dither = false;
  // Also write the markers as chapters (FLAC, Opus and MP3).
  bool chapters = false;
};

// One chapter mark made from a marker.
struct Chapter {
  std::string title;  // at most 200 characters
  std::uint64_t start_ms = 0;
  std::uint64_t end_ms = 0;

  friend bool operator==(const Chapter&, const Chapter&) = default;
};

}  // namespace sound_app::audio
