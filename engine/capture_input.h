#pragma once

// The input callback's side of a recording: it keeps the input peaks, feeds the
// input monitor and, while the take is active, copies the recorded channels into
// the capture ring. It never allocates, locks or waits; a block that does not fit
// is dropped whole and counted.

#include <array>
#include <cstddef>
#include <memory>

#include "engine/engine_objects.h"
#include "engine/sample_ring.h"

namespace sound_app::engine {

class CaptureInput {
 public:
  // `recorded_channels` is 1 or 2 (more count as 2); `monitor` may be empty.
  CaptureInput(std::shared_ptr<CaptureRing> capture, SampleRingWriter monitor,
               std::size_t device_channels, std::size_t recorded_channels);

  // One block of `count` interleaved samples of the device's channels.
  void push_input(const float* samples, std::size_t count);

  const std::shared_ptr<CaptureRing>& capture() const { return capture_; }

 private:
  void raise_peaks(const float* samples, std::size_t frames);
  void feed_monitor(const float* samples, std::size_t frames);
  void capture_frames(const float* samples, std::size_t frames);
  // Writes `frames` frames as interleaved frames of `width` channels taken from
  // the device's channel 0 and `second`, in pieces of the scratch buffer.
  template <typename Write>
  void write_frames(const float* samples, std::size_t frames, std::size_t width,
                    std::size_t second, Write write);

  static constexpr std::size_t kPieceFrames = 1024;

  std::shared_ptr<CaptureRing> capture_;
  SampleRing::Cursor cursor_;
  SampleRingWriter monitor_;
  std::size_t device_channels_;
  std::size_t recorded_channels_;
  std::array<float, 2 * kPieceFrames> scratch_{};
};

}  // namespace sound_app::engine
