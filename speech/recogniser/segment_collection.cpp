/*
 * Turns the result held in a whisper state into transcript segments with timed words. For each
 * segment, collect_segments reads the tokens, apply_dtw_times replaces their times where it can,
 * and group_tokens_into_words merges them. Times are in seconds, shifted by the chunk's start so
 * that they refer to the whole input. Segments that are probably not speech or yield no words are
 * left out.
 */
#include "speech/recogniser/segment_collection.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

#include "base/utf8_lossy.h"
#include "speech/joined_text.h"
#include "speech/recogniser/unicode_space.h"

namespace ml::speech {
namespace {

// One tick is 10 ms: tick 250 in a chunk starting at 80 s becomes 82.5 s.
constexpr double kWhisperTicksPerSecond = 100.0;
constexpr double kLongestDtwToken = 1.0;

bool is_ascii_punctuation(char c) {
  const auto code = static_cast<unsigned char>(c);
  return (code >= 33 && code <= 47) || (code >= 58 && code <= 64) || (code >= 91 && code <= 96) ||
         (code >= 123 && code <= 126);
}

std::string lossy_text(const char* text) { return text == nullptr ? std::string() : base::utf8_lossy(text); }

std::vector<TranscriptToken> segment_tokens(WhisperApi& api, WhisperContext* context, WhisperState* state,
                                            int segment, int end_of_text, double chunk_start) {
  const auto seconds = [chunk_start](std::int64_t ticks) {
    return static_cast<double>(ticks) / kWhisperTicksPerSecond + chunk_start;
  };
  std::vector<TranscriptToken> tokens;
  const int count = api.full_n_tokens_from_state(state, segment);
  for (int token = 0; token < count; ++token) {
    // Whisper numbers its special and timestamp tokens from the end-of-text id upwards; they are
    // not spoken text and must not end up in words.
    if (api.full_get_token_id_from_state(state, segment, token) >= end_of_text) {
      continue;
    }
    const WhisperTokenData data = api.full_get_token_data_from_state(state, segment, token);
    tokens.push_back({
        .dtw = data.t_dtw >= 0 ? std::optional(seconds(data.t_dtw)) : std::nullopt,
        .text = lossy_text(api.full_get_token_text_from_state(context, state, segment, token)),
        .start = seconds(data.t0),
        .end = seconds(data.t1),
        .probability = data.p,
    });
  }
  return tokens;
}

}  // namespace

void apply_dtw_times(std::vector<TranscriptToken>& tokens, double segment_start) {
  // All or nothing: mixing DTW times with the tokens' own could put neighbours out of order.
  if (tokens.empty() || !std::ranges::all_of(tokens, [](const TranscriptToken& t) { return t.dtw.has_value(); })) {
    return;
  }
  double previous = segment_start;
  for (TranscriptToken& token : tokens) {
    // A DTW time is taken as the token's end, and its start reaches back at most one second
    // without crossing the previous end. From a segment start of 10.0, DTW times 10.4, 12.0 and
    // 11.9 give 10.0 to 10.4, 11.0 to 12.0 and an empty span at 12.0.
    token.end = std::max(previous, *token.dtw);
    token.start = std::max(previous, token.end - kLongestDtwToken);
    previous = token.end;
  }
}

std::vector<TranscriptWord> group_tokens_into_words(std::span<const TranscriptToken> tokens) {
  std::vector<TranscriptWord> words;
  double probability_sum = 0.0;
  int token_count = 0;
  for (const TranscriptToken& token : tokens) {
    const std::string_view trimmed = trim_unicode_space(token.text);
    if (trimmed.empty()) {
      continue;
    }
    const bool leading_space = token.text.starts_with(' ');
    // A token starts a new word only if it begins with a space and is more than punctuation. The
    // tokens ` Hello`, `,`, ` wor`, `ld` give `Hello,` and `world`.
    const bool joins = !words.empty() && (!leading_space || std::ranges::all_of(trimmed, is_ascii_punctuation));
    if (joins) {
      TranscriptWord& word = words.back();
      word.text += trimmed;
      word.end = std::max(word.end, token.end);
      probability_sum += token.probability;
      ++token_count;
      // The mean over the word's tokens so far: 0.9 and 0.7 give 0.8. Blank tokens were skipped
      // and do not count.
      word.probability = static_cast<float>(probability_sum / token_count);
    } else {
      words.push_back({.text = std::string(trimmed),
                       .start = token.start,
                       .end = std::max(token.start, token.end),
                       .probability = token.probability});
      probability_sum = token.probability;
      token_count = 1;
    }
  }
  return words;
}

std::vector<TranscriptSegment> collect_segments(WhisperApi& api, WhisperContext* context, WhisperState* state,
                                                int end_of_text, double chunk_start) {
  std::vector<TranscriptSegment> segments;
  const int count = api.full_n_segments_from_state(state);
  for (int segment = 0; segment < count; ++segment) {
    if (api.full_get_segment_no_speech_prob_from_state(state, segment) > kMaxNoSpeechProbability) {
      continue;
    }
    const double start =
        static_cast<double>(api.full_get_segment_t0_from_state(state, segment)) / kWhisperTicksPerSecond +
        chunk_start;
    const double end =
        static_cast<double>(api.full_get_segment_t1_from_state(state, segment)) / kWhisperTicksPerSecond +
        chunk_start;
    std::vector<TranscriptToken> tokens = segment_tokens(api, context, state, segment, end_of_text, chunk_start);
    // Must precede the grouping, which copies token times into the words. The segment's own start
    // and end stay as whisper gave them.
    apply_dtw_times(tokens, start);
    std::vector<TranscriptWord> words = group_tokens_into_words(tokens);
    if (words.empty()) {
      continue;
    }
    const char* whisper_text = api.full_get_segment_text_from_state(state, segment);
    // The trimmed view points into a temporary, so it has to be copied into a string within this
    // same expression. The fallback text is built from the words, before they are moved away
    // below.
    std::string text = whisper_text == nullptr ? joined_text(words, [](const TranscriptWord& word) { return word.text; }, ' ')
                                               : std::string(trim_unicode_space(base::utf8_lossy(whisper_text)));
    segments.push_back({.text = std::move(text), .words = std::move(words), .start = start, .end = end});
  }
  return segments;
}

}  // namespace ml::speech
