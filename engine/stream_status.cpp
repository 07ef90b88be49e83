/*
 * Sorts stream errors into a lost flag, an xrun count and one text slot that is logged later. The
 * slot goes from empty through writing to ready in note_error, and back to empty in
 * take_pending_log, so one side at a time touches the text.
 */
#include "engine/stream_status.h"

#include <algorithm>
#include <string>

#include "base/log.h"

namespace sound_app::engine {

void StreamStatus::note_error(const DeviceError& error) {
  std::uint8_t expected = kEmpty;
  // Only one caller can claim the empty slot. Acquire pairs with the release that emptied it, so
  // the previous text has been copied out before it is overwritten.
  if (!slot_state_.compare_exchange_strong(expected, kWriting, std::memory_order_acquire)) {
    unlogged_.fetch_add(1, std::memory_order_relaxed);
    return;
  }
  const std::string_view text = error.text();
  length_ = std::min(text.size(), kTextSlot);
  std::copy_n(text.data(), length_, text_.data());
  slot_state_.store(kReady, std::memory_order_release);
}

void StreamStatus::take_pending_log() {
  if (slot_state_.load(std::memory_order_acquire) != kReady) {
    return;
  }
  const std::string text(text_.data(), length_);
  slot_state_.store(kEmpty, std::memory_order_release);
  ORV_LOG_WARN("audio", "audio stream: {}", text);
}

void on_stream_error(StreamStatus& status, const DeviceError& error) {
  switch (error.kind) {
    case DeviceErrorKind::RouteChanged:
    case DeviceErrorKind::DeviceNotAvailable:
    case DeviceErrorKind::StreamInvalidated:
      status.lost.store(true, std::memory_order_relaxed);
      break;
    case DeviceErrorKind::Xrun:
      status.xruns.fetch_add(1, std::memory_order_relaxed);
      break;
    default:
      status.note_error(error);
      break;
  }
}

}  // namespace sound_app::engine
