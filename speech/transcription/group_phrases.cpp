/*
 * Walks the words of a transcript once, keeping at most one phrase open. A word either extends the
 * open phrase or pushes it to the result and starts the next. Segment borders play no part, so a
 * phrase can span several segments.
 */
#include "speech/transcription/group_phrases.h"

#include <array>
#include <cmath>
#include <optional>
#include <string_view>

namespace ml::speech {
namespace {

constexpr std::array<std::string_view, 4> kClosingMarks = {".", "!", "?", "\u2026"};

// Counts UTF-8 characters by skipping continuation bytes (10xxxxxx): "é" is two bytes but adds 1.
std::size_t char_count(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  }
  return count;
}

// A difference that is not a number does not stop a join.
bool within(double difference, double limit) { return !(difference > limit); }

// A NaN time loses to a real one, and a word nested inside an earlier one cannot pull the end
// back.
double later_end(double a, double b) {
  if (std::isnan(a)) {
    return b;
  }
  if (std::isnan(b)) {
    return a;
  }
  return a < b ? b : a;
}

bool closes_phrase(std::string_view word) {
  for (const std::string_view mark : kClosingMarks) {
    if (word.ends_with(mark)) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<Phrase> group_phrases(std::span<const TranscriptSegment> segments) {
  std::vector<Phrase> phrases;
  std::optional<Phrase> open;
  std::size_t open_chars = 0;
  for (const TranscriptSegment& segment : segments) {
    for (const TranscriptWord& word : segment.words) {
      const std::size_t word_chars = char_count(word.text);
      // The 1 is the joining space: 195 characters open and a word of 4 make 200 and join, a word
      // of 5 does not. Overlapping words give a negative gap, which passes.
      const bool joins = open && open_chars + 1 + word_chars <= kMaxPhraseChars &&
                         within(word.end - open->start, kMaxPhraseSeconds) &&
                         within(word.start - open->end, kMaxWordGapSeconds);
      if (joins) {
        open->text += ' ';
        open->text += word.text;
        open->end = later_end(open->end, word.end);
        ++open->word_count;
        open_chars += 1 + word_chars;
      } else {
        if (open) {
          phrases.push_back(std::move(*open));
        }
        // The limits are not tested here, so a single word above them still becomes a phrase of
        // its own.
        open = Phrase{.text = word.text, .start = word.start, .end = word.end, .word_count = 1};
        open_chars = word_chars;
      }
      if (closes_phrase(word.text)) {
        phrases.push_back(std::move(*open));
        open.reset();
      }
    }
  }
  if (open) {
    phrases.push_back(std::move(*open));
  }
  return phrases;
}

}  // namespace ml::speech
