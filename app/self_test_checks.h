#pragma once

// The eight checks of the self test, in their run order, on the operations of
// a SelfTestServices table.

#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "app/self_test_runner.h"
#include "app/self_test_services.h"
#include "audio/export_format.h"
#include "dsp/audio_buffer.h"

namespace sound_app::app {

// A stereo 48 kHz sine: frames trunc(seconds * 48000) (0 when negative), sample
// i being sin(i * frequency * 6.2831855 / 48000) * amplitude, all in floats.
dsp::AudioBuffer test_tone(float frequency_hz, float amplitude, float seconds);

// The largest absolute sample; NaN samples skipped, 0 for an empty buffer.
float peak_of(const dsp::AudioBuffer& buffer);

// The 440 Hz, 0.5, 1 s tone encoded in memory and decoded again with the
// extension as hint; fails "{} channels came back" unless two came back.
[[nodiscard]] std::expected<dsp::AudioBuffer, std::string> encode_decode_round_trip(
    const SelfTestServices& services, const audio::ExportFormat& format, std::string_view extension);

// The checks in run order, each holding its own copy of the table.
std::vector<SelfTestCheck> self_test_checks(const SelfTestServices& services);

}  // namespace sound_app::app
