/*
 * Checks how recognised tokens become timed words and how those times are then fitted to the
 * sound. Tokens are grouped into words by their leading spaces, DTW times can replace the token
 * times first, and refinement moves word edges with the help of loud stretches in the samples. The
 * examples are small enough to follow each expected time by hand.
 */
#include <gtest/gtest.h>

#include <limits>

#include "speech/recogniser/segment_collection.h"
#include "speech/recogniser/word_refinement.h"

namespace ml::speech {
namespace {

// Drops times and probabilities, so the grouping can be compared by text alone.
std::vector<std::string> texts(const std::vector<TranscriptWord>& words) {
  std::vector<std::string> out;
  for (const TranscriptWord& word : words) {
    out.push_back(word.text);
  }
  return out;
}

TEST(TranscriptWordsTest, TokensJoinOrStartWords) {
  struct Case {
    std::vector<std::string> tokens;
    std::vector<std::string> words;
  };
  // A leading space starts a new word, unless only punctuation follows it: " ," joins the word
  // before, but " ,a" stands alone. Tokens of blanks vanish, and a no-break space at the end is
  // cut off too.
  const std::vector<Case> cases = {
      {{" word", " ,"}, {"word,"}},
      {{" word", " abc"}, {"word", "abc"}},
      {{" word", "abc"}, {"wordabc"}},
      {{" word", "  ", " next"}, {"word", "next"}},
      {{"  ", "abc"}, {"abc"}},
      {{" ,"}, {","}},
      {{" word", " ?!", " x"}, {"word?!", "x"}},
      {{" word", " ,a"}, {"word", ",a"}},
      {{" a\u00A0"}, {"a"}},
  };
  for (const Case& c : cases) {
    std::vector<TranscriptToken> tokens;
    for (const std::string& text : c.tokens) {
      tokens.push_back({.text = text});
    }
    EXPECT_EQ(texts(group_tokens_into_words(tokens)), c.words) << c.tokens.front();
  }
}

TEST(TranscriptWordsTest, AWordSpansItsTokensAndAveragesTheirProbabilities) {
  const std::vector<TranscriptToken> tokens = {
      {.text = " spe", .start = 1.0, .end = 1.2, .probability = 0.9F},
      {.text = "ech", .start = 1.2, .end = 1.1, .probability = 0.5F},
      {.text = " later", .start = 2.0, .end = 1.5, .probability = 0.25F},
  };
  const std::vector<TranscriptWord> words = group_tokens_into_words(tokens);
  ASSERT_EQ(words.size(), 2u);
  EXPECT_EQ(words[0].text, "speech");
  EXPECT_DOUBLE_EQ(words[0].start, 1.0);
  // The second token ends at 1.1, before the first one's 1.2, so the word keeps the later end. Its
  // probability is the mean, (0.9 + 0.5) / 2 = 0.7.
  EXPECT_DOUBLE_EQ(words[0].end, 1.2);
  EXPECT_FLOAT_EQ(words[0].probability, 0.7F);
  // A token that ends before it starts gives a word of no length.
  EXPECT_DOUBLE_EQ(words[1].end, 2.0);
  EXPECT_FLOAT_EQ(words[1].probability, 0.25F);
}

TEST(TranscriptWordsTest, DtwTimesReplaceWhispersOnlyWhenEveryTokenHasOne) {
  std::vector<TranscriptToken> timed = {
      {.dtw = 1.5, .start = 0.0, .end = 0.1},
      {.dtw = 1.2, .start = 0.1, .end = 0.2},
      {.dtw = 4.0, .start = 0.2, .end = 0.3},
  };
  // A token ends at its DTW time and starts where the one before ended, the first at the given
  // 1.0. The second's 1.2 lies before 1.5, so it shrinks to no length at 1.5. The third would last
  // from 1.5 to 4.0 but is held to one second and starts at 3.0.
  apply_dtw_times(timed, 1.0);
  EXPECT_DOUBLE_EQ(timed[0].start, 1.0);
  EXPECT_DOUBLE_EQ(timed[0].end, 1.5);
  EXPECT_DOUBLE_EQ(timed[1].start, 1.5);
  EXPECT_DOUBLE_EQ(timed[1].end, 1.5);
  EXPECT_DOUBLE_EQ(timed[2].start, 3.0);
  EXPECT_DOUBLE_EQ(timed[2].end, 4.0);

  // The second token has no DTW time, so the first must not use its own either: mixing both kinds
  // of times could break their order.
  std::vector<TranscriptToken> partly = {{.dtw = 1.5, .start = 0.0, .end = 0.1}, {.start = 0.1, .end = 0.2}};
  const std::vector<TranscriptToken> before = partly;
  apply_dtw_times(partly, 1.0);
  EXPECT_EQ(partly, before);
}

std::vector<TranscriptSegment> one_segment(std::vector<TranscriptWord> words) {
  // The segment's -5.0 fits none of its words, so a test can tell whether refinement has set the
  // segment's times or left them alone.
  return {{.text = "t", .words = std::move(words), .start = -5.0, .end = -5.0}};
}

TEST(WordRefinementTest, SilenceChangesNothing) {
  std::vector<TranscriptSegment> segments = one_segment({{.text = "a", .start = 0.2, .end = 0.3}});
  const auto before = segments;
  refine_word_times(std::vector<float>(16'000, 0.0F), segments);
  // Compares whole segments, so the odd -5.0 has to survive as well: without sound the segment's
  // times are not taken from its words.
  EXPECT_EQ(segments, before);
}

TEST(WordRefinementTest, StartsMoveOntoLoudFramesAndEndsRunThroughThem) {
  // Loud from 0.50 s to 0.80 s and from 2.00 s to 4.00 s of four seconds.
  std::vector<float> samples(64'000, 0.0F);
  // At 16,000 samples a second, sample 8'000 is at 0.50 s and sample 12'800 at 0.80 s.
  std::fill(samples.begin() + 8'000, samples.begin() + 12'800, 0.5F);
  std::fill(samples.begin() + 32'000, samples.begin() + 64'000, 0.5F);
  std::vector<TranscriptSegment> segments = {
      {.words = {{.text = "a", .start = 0.2, .end = 0.6}, {.text = "b", .start = 0.7, .end = 0.72}}},
      {.words = {{.text = "c", .start = 1.0, .end = 1.2}, {.text = "d", .start = 2.1, .end = 2.5}}},
  };
  refine_word_times(samples, segments);
  // The pair holds copies of the words made after the refinement, and binding it to a reference
  // keeps it alive to the end of the test.
  const auto& [first, second] = std::pair(segments[0].words, segments[1].words);
  EXPECT_DOUBLE_EQ(first[0].start, 0.5);   // moved onto the first loud frame
  EXPECT_DOUBLE_EQ(first[0].end, 0.7);     // ran on up to the next word's start
  EXPECT_DOUBLE_EQ(first[1].start, 0.7);   // already loud
  EXPECT_DOUBLE_EQ(first[1].end, 0.8);     // ran on to the end of the loud stretch
  EXPECT_DOUBLE_EQ(second[0].start, 1.0);  // no loud frame under it: stays
  EXPECT_DOUBLE_EQ(second[0].end, 1.2);
  // The sound stays loud until 4.0, but 2.5 + 1 = 3.5 is the limit.
  EXPECT_DOUBLE_EQ(second[1].end, 3.5);    // at most one second more
  // A segment takes the start of its first word and the end of its last, here 0.5 and 0.8.
  EXPECT_DOUBLE_EQ(segments[0].start, 0.5);
  EXPECT_DOUBLE_EQ(segments[0].end, 0.8);
  EXPECT_DOUBLE_EQ(segments[1].end, 3.5);
}

TEST(WordRefinementTest, TimesOutsideTheInputStayInBounds) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double huge = 1e300;
  // Turning such times into sample positions could leave the range of an integer or of the input,
  // and comparisons with NaN are false, so each kind gets a word of its own.
  std::vector<TranscriptSegment> segments = one_segment({
      {.text = "n", .start = nan, .end = nan},
      {.text = "h", .start = huge, .end = huge},
      {.text = "m", .start = -3.0, .end = -1.0},
      {.text = "x", .start = 0.0, .end = huge},
  });
  // The 1'000 loud samples last just 0.0625 s, so the huge times lie far behind the end of the
  // input.
  refine_word_times(std::vector<float>(1'000, 0.3F), segments);
  EXPECT_DOUBLE_EQ(segments[0].words[1].start, huge);
  // Its end may grow up to the next word's start, 0.
  EXPECT_DOUBLE_EQ(segments[0].words[2].end, 0.0);
  EXPECT_DOUBLE_EQ(segments[0].words[3].start, 0.0);
}

}  // namespace
}  // namespace ml::speech
