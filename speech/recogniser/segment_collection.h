#pragma once

// Turning whisper's segments and tokens of one chunk into segments of words.

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "speech/recogniser/speech_model.h"
#include "speech/recogniser/whisper_api.h"

namespace ml::speech {

inline constexpr float kMaxNoSpeechProbability = 0.8F;

// One kept token of a run; times in seconds from the first sample of the input.
struct TranscriptToken {
  std::optional<double> dtw{};
  std::string text{};  // untrimmed
  double start = 0.0;
  double end = 0.0;
  float probability = 0.0F;

  bool operator==(const TranscriptToken&) const = default;
};

// When every token has a DTW time, rewrites each token's times from it, in order, never
// earlier than the previous token's end (the first never before `segment_start`), and at
// most 1 s long; otherwise changes nothing.
void apply_dtw_times(std::vector<TranscriptToken>& tokens, double segment_start);

// Groups tokens into words: a token without a leading space, or one of a space and ASCII
// punctuation only, joins the word before it; tokens of white space only are skipped.
std::vector<TranscriptWord> group_tokens_into_words(std::span<const TranscriptToken> tokens);

// The kept segments of the chunk that starts `chunk_start` seconds into the input.
std::vector<TranscriptSegment> collect_segments(WhisperApi& api, WhisperContext* context, WhisperState* state,
                                                int end_of_text, double chunk_start);

}  // namespace ml::speech
