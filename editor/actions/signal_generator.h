#pragma once

// The generate sheet's sounds: test tones, noise, silence and telephone keypad tones, made at
// a file's rate and channel count.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <string>

#include "base/audio_error.h"
#include "dsp/audio_buffer.h"
#include "editor/sheets/sheet_requests.h"

namespace sound_app::editor {

// The digits of a phone-tone text that count, and the most a text may hold at all.
inline constexpr std::size_t kPlayedDigits = 200;
inline constexpr std::size_t kMaxDigitsText = 1000;

// How many frames the request makes at `sample_rate`: refused "invalid request: duration out
// of range" for a duration that is not a number or lies outside 0..86400 s, "invalid request:
// too many digits" for a phone-tone text of more than 1000 characters. Allocates nothing.
[[nodiscard]] std::expected<std::uint64_t, base::AudioError> generated_frames(const sheets::GenerateRequest& request,
                                                                            std::uint32_t sample_rate);

// The sound itself, `channels` (at least 1) channels of generated_frames() frames at
// `sample_rate`; the same refusals.
[[nodiscard]] std::expected<dsp::AudioBuffer, base::AudioError> generate_signal(const sheets::GenerateRequest& request,
                                                                              std::uint32_t sample_rate,
                                                                              std::size_t channels);

}  // namespace sound_app::editor
