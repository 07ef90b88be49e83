#pragma once

// A recogniser that answers with a script and records what it was given.

#include <functional>
#include <new>
#include <vector>

#include "speech/recogniser/speech_model.h"

namespace ml::speech::testing {

class ScriptedSpeechModel final : public SpeechModel {
 public:
  std::expected<Transcript, Error> answer = Transcript{};
  std::function<void()> during_run;  // runs inside transcribe, before the answer
  bool out_of_memory = false;

  std::vector<std::size_t> heard_sample_counts;
  std::vector<float> last_samples;

  std::expected<Transcript, Error> transcribe(std::span<const float> samples, const std::optional<std::string>&,
                                              SpeechProgress& progress) override {
    heard_sample_counts.push_back(samples.size());
    last_samples.assign(samples.begin(), samples.end());
    progress.report(0.5F);
    if (during_run) {
      during_run();
    }
    if (out_of_memory) {
      throw std::bad_alloc();
    }
    return answer;
  }
};

// One segment of words (text, start, end).
inline Transcript spoken(std::vector<TranscriptWord> words) {
  TranscriptSegment segment{.text = "", .words = std::move(words)};
  return {.language = "en", .segments = {segment}};
}

}  // namespace ml::speech::testing
