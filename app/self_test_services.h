#pragma once

// The operations of the other subsystems that the self test reaches, in one
// table, so that the checks run on fakes in tests. An entry left empty is an
// operation this build does not have yet: its check fails naming it.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "audio/byte_source.h"
#include "audio/decoded_audio.h"
#include "audio/export/export_metadata.h"
#include "audio/export_format.h"
#include "base/audio_error.h"
#include "base/byte_sink.h"
#include "dsp/analysis/loudness_report.h"
#include "dsp/analysis/spectral_region.h"
#include "dsp/audio_buffer.h"
#include "session/effect.h"
#include "session/limits.h"

namespace sound_app::app {

// What came back from opening a written session file: its tracks and markers
// (both 0 when it opened as a single sound file).
struct ReopenedCounts {
  std::size_t tracks = 0;
  std::size_t markers = 0;
};

struct SelfTestServices {
  std::function<std::expected<void, base::AudioError>(base::ByteSink&, const dsp::AudioBuffer&,
                                                      const audio::ExportFormat&,
                                                      const audio::ExportMetadata&)>
      write_compressed_audio;
  std::function<std::expected<void, base::AudioError>(std::span<const std::uint8_t>, std::uint64_t)>
      check_pcm_header;
  std::function<std::expected<audio::DecodedAudio, base::AudioError>(
      audio::ByteSource&, const std::optional<std::string>&, const session::AudioLimits&)>
      decode_stream;
  std::function<void(dsp::AudioBuffer&, const session::Effect&, std::uint64_t, std::uint64_t,
                     const std::optional<std::vector<std::uint8_t>>&)>
      apply_effect_offline;
  std::function<std::expected<std::optional<double>, base::AudioError>(dsp::AudioBuffer&, double, double)>
      apply_loudness_match;
  std::function<std::expected<dsp::LoudnessReport, base::AudioError>(const dsp::AudioBuffer&)>
      measure_loudness;
  std::function<std::expected<void, base::AudioError>(
      dsp::AudioBuffer&, const dsp::SpectralRegion&, const dsp::SpectralWeight&,
      dsp::SpectralEditMode, float, const std::optional<std::vector<bool>>&)>
      attenuate_spectral_region;
  std::function<std::expected<dsp::AudioBuffer, base::AudioError>(std::uint32_t, double, float)>
      synth_demo_voice;
  // Builds the demo session in the folder, loads every sound of it ("{} sounds
  // were not found" for those that do not load) and renders it whole.
  std::function<std::expected<dsp::AudioBuffer, std::string>(const std::filesystem::path&)>
      mix_demo_session;
  // Writes the demo session file into the folder and opens it again.
  std::function<std::expected<ReopenedCounts, std::string>(const std::filesystem::path&)>
      reopen_demo_session;
};

// The table with every operation this build has.
SelfTestServices build_self_test_services();

}  // namespace sound_app::app
