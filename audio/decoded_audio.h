#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "audio/picture.h"
#include "dsp/audio_buffer.h"

namespace sound_app::audio {

// The text tags and cover of an audio file; texts are empty when absent.
struct Tags {
  std::string title;
  std::string artist;
  std::string album;
  std::string comment;
  std::optional<Picture> picture;

  friend bool operator==(const Tags&, const Tags&) = default;
};

// A chapter of a container: where it starts (never negative) and its title.
struct ChapterMark {
  double start_seconds = 0.0;
  std::string name;

  friend bool operator==(const ChapterMark&, const ChapterMark&) = default;
};

// A decoded file with what it says about itself.
struct DecodedAudio {
  dsp::AudioBuffer samples;
  // "opus" for Opus, else the decoder's codec name ("pcm_s16le", "flac", ...).
  std::string codec;
  Tags tags;
  // Sorted by start.
  std::vector<ChapterMark> chapters;
  // The bits per sample that the track declares; none when it declares none.
  std::optional<std::uint32_t> bits_per_sample;
};

}  // namespace sound_app::audio
