#pragma once

// Grouping recognised words into phrases, the text of one marker each.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "speech/recogniser/speech_model.h"

namespace ml::speech {

inline constexpr std::size_t kMaxPhraseChars = 200;
inline constexpr double kMaxPhraseSeconds = 30.0;
inline constexpr double kMaxWordGapSeconds = 1.5;

struct Phrase {
  std::string text{};  // the words joined with single spaces
  double start = 0.0;  // seconds, the first word's start
  double end = 0.0;    // the latest end of its words
  std::uint64_t word_count = 0;

  bool operator==(const Phrase&) const = default;
};

// The words of every segment, in order, as phrases of at most 200 characters and 30 s with no
// gap above 1.5 s; a word ending in ".", "!", "?" or "…" closes its phrase.
std::vector<Phrase> group_phrases(std::span<const TranscriptSegment> segments);

}  // namespace ml::speech
