#pragma once

// Moving word boundaries onto the audio's loud 10 ms frames after recognition.

#include <span>
#include <vector>

#include "speech/recogniser/speech_model.h"

namespace ml::speech {

inline constexpr std::size_t kRefineFrameSamples = 160;

// Each word's start moves forward to its first loud frame (never past its end), and its end
// runs on through loud frames up to the next word's start or 1 s more; then every segment
// spans its words. Silent input changes nothing.
void refine_word_times(std::span<const float> samples, std::vector<TranscriptSegment>& segments);

}  // namespace ml::speech
