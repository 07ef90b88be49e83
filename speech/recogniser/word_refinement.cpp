/*
 * Fits word times to the loudness of the audio. The samples become one RMS value per frame, and a
 * threshold relative to the loudest frame splits loud from quiet. Each word's start may then move
 * later, past quiet frames, and its end may move later through loud ones, never the other way.
 * Segment bounds are taken from their words at the end.
 */
#include "speech/recogniser/word_refinement.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ml::speech {
namespace {

// Must match the length of kRefineFrameSamples at the input's sample rate, or frame numbers and
// times drift apart.
constexpr double kFrameSeconds = 0.01;
constexpr double kRelativeThreshold = 0.05;
constexpr double kLowestThreshold = 0.002;
constexpr double kLongestEndGrowth = 1.0;

std::vector<double> frame_rms(std::span<const float> samples) {
  std::vector<double> rms;
  rms.reserve((samples.size() + kRefineFrameSamples - 1) / kRefineFrameSamples);
  for (std::size_t at = 0; at < samples.size(); at += kRefineFrameSamples) {
    // The last frame may be shorter; its mean is taken over its own size, so it isn't made to look
    // quieter.
    const std::span<const float> frame = samples.subspan(at, std::min(kRefineFrameSamples, samples.size() - at));
    double squares = 0.0;
    for (const float sample : frame) {
      squares += static_cast<double>(sample) * sample;
    }
    rms.push_back(std::sqrt(squares / static_cast<double>(frame.size())));
  }
  return rms;
}

// The frame that holds `time`, rounded down, 0 for negative and NaN times, and `frames` for
// every time at or past the last frame.
std::size_t frame_at(double time, std::size_t frames) {
  const double index = std::floor(time / kFrameSeconds);
  // Written as a negation because NaN fails every comparison and so lands on frame 0 too, before a
  // cast that would be undefined for it.
  if (!(index > 0.0)) {
    return 0;
  }
  return index >= static_cast<double>(frames) ? frames : static_cast<std::size_t>(index);
}

}  // namespace

void refine_word_times(std::span<const float> samples, std::vector<TranscriptSegment>& segments) {
  const std::vector<double> rms = frame_rms(samples);
  const double loudest = rms.empty() ? 0.0 : *std::ranges::max_element(rms);
  // Empty or wholly silent input gives nothing to measure against, so the times stay as they are.
  if (!(loudest > 0.0)) {
    return;
  }
  // A loudest frame of 0.5 gives 0.025; one of 0.02 would give 0.001 and is raised to 0.002.
  const double threshold = std::max(kRelativeThreshold * loudest, kLowestThreshold);
  const std::size_t frames = rms.size();
  const double total = static_cast<double>(frames) * kFrameSeconds;
  // The bounds test lets callers pass `frames` itself, which frame_at returns for late times.
  const auto loud = [&](std::size_t frame) { return frame < frames && rms[frame] >= threshold; };

  std::vector<TranscriptWord*> words;
  for (TranscriptSegment& segment : segments) {
    for (TranscriptWord& word : segment.words) {
      words.push_back(&word);
    }
  }
  // Copied before the loop changes any start, so each end is limited by the next word's start as
  // recognised.
  std::vector<double> noted_starts;
  noted_starts.reserve(words.size());
  for (const TranscriptWord* word : words) {
    noted_starts.push_back(word->start);
  }

  for (std::size_t i = 0; i < words.size(); ++i) {
    TranscriptWord& word = *words[i];
    const std::size_t start_frame = frame_at(word.start, frames);
    const std::size_t end_frame = frame_at(word.end, frames);
    // Looks at one frame at least, even when the word starts and ends in the same one.
    const std::size_t look_until = std::min(std::max(start_frame + 1, end_frame), frames);
    for (std::size_t frame = start_frame; frame < look_until; ++frame) {
      if (loud(frame)) {
        // The max keeps a start that already lies inside a loud frame: 1.234 stays, though its
        // frame begins at 1.23. The min keeps the start from passing the word's end. If no frame
        // is loud, the start stays.
        word.start = std::min(std::max(word.start, static_cast<double>(frame) * kFrameSeconds), word.end);
        break;
      }
    }

    const double next_start = i + 1 < words.size() ? noted_starts[i + 1] : total;
    // With an end of 1.50 and the next start at 1.58, sound lasting until 1.70 extends the end
    // only to 1.58; with no next word near, it may reach 1.70.
    const double limit = std::min(next_start, word.end + kLongestEndGrowth);
    double running = static_cast<double>(end_frame) * kFrameSeconds;
    for (std::size_t frame = end_frame; loud(frame) && running < limit; ++frame) {
      running = static_cast<double>(frame + 1) * kFrameSeconds;
    }
    // The max is needed because `running` begins at the frame's rounded-down time and the next
    // word may start before this one ends; either would otherwise shorten the word.
    word.end = std::max(word.end, std::min(running, limit));
  }

  for (TranscriptSegment& segment : segments) {
    if (!segment.words.empty()) {
      segment.start = segment.words.front().start;
      segment.end = segment.words.back().end;
    }
  }
}

}  // namespace ml::speech
