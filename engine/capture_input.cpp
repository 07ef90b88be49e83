/*
 * Each input block passes through three independent steps: the peaks are raised, the monitor is
 * fed, and the capture ring is written only while the take is active and not closed. Levels and
 * monitoring therefore keep working outside a take. The monitor takes as many frames as fit, while
 * the capture ring takes a whole block or nothing. Both copies go through write_frames and the one
 * scratch buffer, so push_input must not run on two threads at once.
 */
#include "engine/capture_input.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <span>

namespace sound_app::engine {
namespace {

// Raises a peak kept as the bit pattern of a non-negative float, whose order is
// the order of the patterns.
void raise(std::atomic<std::uint32_t>& peak, float level) {
  const std::uint32_t bits = std::bit_cast<std::uint32_t>(level);
  std::uint32_t seen = peak.load(std::memory_order_relaxed);
  // A failed exchange loads the current value into seen, so the loop retries against it and stops
  // once the stored peak is at least this level.
  while (bits > seen && !peak.compare_exchange_weak(seen, bits, std::memory_order_relaxed)) {
  }
}

}  // namespace

// A device channel count of 0 becomes 1, which keeps the division in push_input valid.
CaptureInput::CaptureInput(std::shared_ptr<CaptureRing> capture, SampleRingWriter monitor,
                           std::size_t device_channels, std::size_t recorded_channels)
    : capture_(std::move(capture)),
      monitor_(std::move(monitor)),
      device_channels_(std::max<std::size_t>(device_channels, 1)),
      recorded_channels_(std::min<std::size_t>(recorded_channels, 2)) {}

void CaptureInput::push_input(const float* samples, std::size_t count) {
  // The division drops a trailing partial frame: 7 samples of 2 channels give 3 frames.
  const std::size_t frames = count / device_channels_;
  if (count >= device_channels_ && recorded_channels_ >= 1) {
    raise_peaks(samples, frames);
  }
  if (monitor_) {
    feed_monitor(samples, frames);
  }
  if (capture_->active.load(std::memory_order_acquire) != 0 &&
      capture_->closed.load(std::memory_order_acquire) == 0) {
    capture_frames(samples, frames);
  }
}

void CaptureInput::raise_peaks(const float* samples, std::size_t frames) {
  // On a one-channel device this is channel 0, so both sides read the same sample.
  const std::size_t second = std::min<std::size_t>(1, device_channels_ - 1);
  float left = 0.0f;
  float right = 0.0f;
  for (std::size_t i = 0; i < frames; ++i) {
    const float* frame = samples + i * device_channels_;
    const float l = std::fabs(frame[0]);
    const float r = std::fabs(frame[second]);
    // A NaN sample fails this comparison and leaves the peak alone; its bit pattern would order
    // above every real level in raise.
    if (l > left) left = l;
    if (r > right) right = r;
  }
  raise(capture_->peak_left, left);
  if (recorded_channels_ == 2) {
    raise(capture_->peak_right, right);
  }
}

void CaptureInput::feed_monitor(const float* samples, std::size_t frames) {
  // The monitor is fed two samples a frame whatever is recorded: with 500 samples free, 250 frames
  // of a 300-frame block go in and the rest are lost uncounted.
  const std::size_t fit = std::min(frames, monitor_.free_space() / 2);
  const std::size_t second = recorded_channels_ == 2 ? std::min<std::size_t>(1, device_channels_ - 1) : 0;
  write_frames(samples, fit, 2, second,
               [this](std::span<const float> piece) { return monitor_.write(piece); });
}

void CaptureInput::capture_frames(const float* samples, std::size_t frames) {
  SampleRing& ring = capture_->samples;
  const std::size_t needed = frames * recorded_channels_;
  // Room is checked for the whole block before anything is written, so the take never holds part
  // of one.
  if (ring.free_space(cursor_, needed) < needed) {
    capture_->dropped_frames.fetch_add(frames, std::memory_order_relaxed);
    return;
  }
  const std::size_t second = std::min<std::size_t>(1, device_channels_ - 1);
  write_frames(samples, frames, recorded_channels_, second,
               [this, &ring](std::span<const float> piece) { return ring.write(cursor_, piece); });
}

// The room was checked before, and only this side fills the ring, so every
// piece fits.
template <typename Write>
void CaptureInput::write_frames(const float* samples, std::size_t frames, std::size_t width,
                                std::size_t second, Write write) {
  // A block of 2500 frames goes out in pieces of 1024, 1024 and 452.
  for (std::size_t done = 0; done < frames;) {
    const std::size_t piece = std::min(frames - done, kPieceFrames);
    for (std::size_t i = 0; i < piece; ++i) {
      const float* frame = samples + (done + i) * device_channels_;
      scratch_[i * width] = frame[0];
      if (width == 2) scratch_[i * width + 1] = frame[second];
    }
    write(std::span<const float>(scratch_.data(), piece * width));
    done += piece;
  }
}

}  // namespace sound_app::engine
