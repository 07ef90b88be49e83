#pragma once

#include <expected>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

#include "audio/decoded_audio.h"
#include "audio/export_format.h"
#include "audio/open_error.h"
#include "audio/wav_metadata.h"
#include "dsp/audio_buffer.h"
#include "session/marker.h"

namespace sound_app::audio {

// An audio file opened for editing.
struct LoadedAudio {
  // At most two channels.
  dsp::AudioBuffer samples;
  // Sorted by start; each lies within the audio.
  std::vector<session::Marker> markers;
  Tags tags;
  // The iXML and bext chunks of a WAV source, written back on save.
  std::vector<CarriedChunk> carried;
  // The format that keeps the file's resolution when it is saved again; none
  // for an extension that cannot be written.
  std::optional<ExportFormat> export_format;
  // True when the file had more than two channels and only two were kept.
  bool reduced = false;
};

// Decodes the file with the default limits and adds what it keeps besides the
// samples: WAV INFO texts (field by field over the decoder's tags), cue-point
// markers or else the container's chapters, the carried chunks and the
// export format to keep.
[[nodiscard]] std::expected<LoadedAudio, OpenError> load_audio_file(const std::filesystem::path& path);

// True when the decoder's codec name means floating-point samples ("f16",
// "f24", "f32", "f64" or "float" in it).
bool is_floating_point_codec(std::string_view codec);

// Chapters as markers: the chapter's name or, when it has none, "Chapter {n}"
// in the current language with its position from 1; the start in frames.
std::vector<session::Marker> chapter_markers(const std::vector<ChapterMark>& chapters,
                                             std::uint32_t sample_rate);

// Drops the markers that start after frame `frames` and shortens the others
// to end by it.
void fit_markers(std::vector<session::Marker>& markers, std::uint64_t frames);

}  // namespace sound_app::audio
