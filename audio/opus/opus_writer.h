#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <string_view>

#include "audio/export/export_metadata.h"
#include "audio/export/write_progress.h"
#include "base/audio_error.h"
#include "base/byte_sink.h"
#include "dsp/audio_buffer.h"

namespace sound_app::audio {

// The serial number of the one logical stream of an exported Ogg Opus file.
inline constexpr std::int32_t kOpusStreamSerial = 0x61756469;

// The encoder's bit rate in bits per second: the kbps clamped into 6 … 510.
std::int32_t opus_bits_per_second(std::uint32_t kbps);

// The Encoder error of a failed libopus call: "{call}: {libopus's text}",
// codes below -7 reported as -8.
base::AudioError opus_call_error(std::string_view call, int code);

// Writes the buffer (its first two channels) as Ogg Opus at 48 kHz:
// OpusHead alone on the first page with the buffer's own rate, OpusTags with
// the tags, the cover and the chapters, then 20 ms packets up to the audio's
// end plus the encoder's look-ahead.
[[nodiscard]] std::expected<void, base::AudioError> write_opus_ogg(base::ByteSink& sink,
                                                                   const dsp::AudioBuffer& buffer,
                                                                   std::uint32_t kbps,
                                                                   const ExportMetadata& metadata,
                                                                   std::span<const Chapter> chapters,
                                                                   const WriteProgress& progress = {});

}  // namespace sound_app::audio
