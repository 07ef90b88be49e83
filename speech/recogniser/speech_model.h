#pragma once

// The recogniser interface: 16 kHz mono samples in, timed segments of words out.

#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "speech/error.h"

namespace ml::speech {

inline constexpr std::uint32_t kSpeechRate = 16'000;

struct TranscriptWord {
  std::string text{};
  double start = 0.0;  // seconds from the first sample given
  double end = 0.0;
  float probability = 0.0F;

  bool operator==(const TranscriptWord&) const = default;
};

struct TranscriptSegment {
  std::string text{};
  std::vector<TranscriptWord> words{};  // at least one
  double start = 0.0;
  double end = 0.0;

  bool operator==(const TranscriptSegment&) const = default;
};

struct Transcript {
  std::string language{};  // given or detected two-letter code; empty when neither is known
  std::vector<TranscriptSegment> segments{};

  bool operator==(const Transcript&) const = default;
};

// How a caller follows and stops a run; both are called on the caller's thread only.
class SpeechProgress {
 public:
  virtual ~SpeechProgress() = default;
  virtual void report(float fraction) = 0;
  virtual bool cancelled() = 0;
};

class SpeechModel {
 public:
  virtual ~SpeechModel() = default;
  // Busy on the caller's thread for the whole run.
  [[nodiscard]] virtual std::expected<Transcript, Error> transcribe(std::span<const float> samples,
                                                                    const std::optional<std::string>& language,
                                                                    SpeechProgress& progress) = 0;
};

}  // namespace ml::speech
