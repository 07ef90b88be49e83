#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "audio/export/export_metadata.h"
#include "audio/export/write_progress.h"
#include "audio/export_format.h"
#include "audio/wav_metadata.h"
#include "base/audio_error.h"
#include "base/byte_sink.h"
#include "dsp/audio_buffer.h"

namespace sound_app::audio {

// The RIFF size of a WAV file: 4 + head block + 8 + data (padded to even) +
// tail block. Fails OverLimit from 2^32 on.
[[nodiscard]] std::expected<std::uint32_t, base::AudioError> wav_riff_size(std::uint64_t head_bytes,
                                                                           std::uint64_t data_bytes,
                                                                           std::uint64_t tail_bytes);

// The FORM size of an AIFF (or AIFF-C) file; fails OverLimit for 2^32 frames
// or more ("too long for AIFF") and from a size of 2^32 on.
[[nodiscard]] std::expected<std::uint32_t, base::AudioError> aiff_form_size(std::uint64_t channels,
                                                                            std::uint64_t frames,
                                                                            PcmDepth depth);

// RIFF/WAVE with `fmt `, the carried chunks, `data`, `cue `, LIST/adtl (labels,
// notes, region lengths of the markers) and LIST/INFO (the tags).
[[nodiscard]] std::expected<void, base::AudioError> write_pcm_file(base::ByteSink& sink,
                                                                   const dsp::AudioBuffer& buffer,
                                                                   PcmDepth depth,
                                                                   const ExportMetadata& metadata,
                                                                   std::span<const CarriedChunk> carried,
                                                                   const WriteProgress& progress = {});

// AIFF, or AIFF-C for Float32: FORM with `COMM` and `SSND`, big-endian.
[[nodiscard]] std::expected<void, base::AudioError> write_aiff_file(base::ByteSink& sink,
                                                                    const dsp::AudioBuffer& buffer,
                                                                    PcmDepth depth, bool dither,
                                                                    const WriteProgress& progress = {});

}  // namespace sound_app::audio
