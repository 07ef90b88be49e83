#pragma once

#include <atomic>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <future>
#include <memory>
#include <optional>

#include "base/audio_error.h"
#include "engine/engine_objects.h"

namespace sound_app::engine {

// How a take's writer stopped.
enum class TakeEnd : std::uint8_t {
  Finished,      // stopped on request
  CutShort,      // an error stopped it and the file was repaired
  LimitReached,  // the 4 GB WAV limit stopped it and the file was repaired
};

// What the writer thread returns when it has written a take.
struct TakeSummary {
  std::uint64_t frames = 0;
  TakeEnd end = TakeEnd::Finished;
};
using TakeWriterResult = std::expected<TakeSummary, base::AudioError>;

// A finished take.
struct Take {
  std::filesystem::path path;
  // The timeline frame where the audio thread began capturing; none when capture
  // never began.
  std::optional<std::uint64_t> start;
  std::uint64_t frames = 0;
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
  std::uint64_t dropped_frames = 0;
  TakeEnd end = TakeEnd::Finished;
};

// Starts a take's writer on its own thread ("audio-record"). An exception leaving
// `body` is kept in the future rather than ending the process.
std::future<TakeWriterResult> start_take_writer(std::move_only_function<TakeWriterResult()> body);

// The running take: its file, its writer thread with the shared stop flag, and the
// capture record shared with the audio thread. A recorder that goes while its writer
// still runs (its owner is torn down mid-take) ends capturing and stops and joins the
// writer first, so the writer never outlives it and the file is finished as on a stop.
struct TakeRecorder {
  std::filesystem::path path;
  std::future<TakeWriterResult> writer;
  std::shared_ptr<std::atomic<bool>> stop;
  std::shared_ptr<CaptureRecord> capture;
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;

  TakeRecorder() = default;
  TakeRecorder(TakeRecorder&&) noexcept = default;
  TakeRecorder& operator=(TakeRecorder&& other) noexcept;
  ~TakeRecorder();

  // Ends capturing, stops and joins the writer and returns the take. A missing
  // writer, or one that ended abnormally, fails "the recording writer stopped
  // unexpectedly" (an audio-device error); the writer's own error passes
  // unchanged. The shared handles are released in every case.
  [[nodiscard]] std::expected<Take, base::AudioError> finish();

 private:
  // Ends capturing, asks a running writer to stop and waits until it has finished the file.
  void stop_and_wait() noexcept;
};

}  // namespace sound_app::engine
