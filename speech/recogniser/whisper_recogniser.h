#pragma once

// The recogniser on whisper.cpp: checks the input, cuts it into chunks, runs each chunk on a
// worker thread while the caller's thread reports progress every 50 ms, collects the words and
// refines their times. Runs on one model may overlap: each has a state of its own.

#include <expected>
#include <functional>
#include <string>
#include <thread>

#include "speech/recogniser/speech_model.h"
#include "speech/recogniser/whisper_model.h"

namespace ml::speech {

inline constexpr std::size_t kMaxSpeechSamples = 345'600'000;  // six hours at 16 kHz

// Starts a thread running `body`; the failure's text when none starts. A starter may also run
// the body at once and return a thread that is not joinable.
using WorkerStart = std::function<std::expected<std::thread, std::string>(std::function<void()> body)>;
std::expected<std::thread, std::string> start_worker_thread(std::function<void()> body);

// The processors online clamped to 2..8; 4 when the system reports none.
int whisper_thread_count(long processors_online);

// The text of whisper_full_with_state's failure code.
std::string whisper_failure_text(int code);

class WhisperRecogniser final : public SpeechModel {
 public:
  explicit WhisperRecogniser(WhisperModel model, WorkerStart start_worker = start_worker_thread);

  [[nodiscard]] std::expected<Transcript, Error> transcribe(std::span<const float> samples,
                                                            const std::optional<std::string>& language,
                                                            SpeechProgress& progress) override;

 private:
  WhisperModel model_;
  WorkerStart start_worker_;
};

}  // namespace ml::speech
