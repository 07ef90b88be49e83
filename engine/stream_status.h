#pragma once

// The shared record of one open stream, written by its callbacks and read by its
// holder on the user-interface thread.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/device_library.h"

namespace sound_app::engine {

class StreamStatus {
 public:
  std::atomic<std::uint64_t> latency_ns{0};
  std::atomic<std::uint64_t> xruns{0};
  std::atomic<bool> lost{false};

  // Keeps an error's text for the holder to log, since the error callback may
  // run on the device thread, which must not log. One text waits at a time, cut
  // to the slot; those that meet a waiting one are only counted.
  void note_error(const DeviceError& error);
  // Logs the waiting text as "audio stream: {}" (a warning, target "audio") and
  // frees the slot. Called on the user-interface thread.
  void take_pending_log();
  std::uint64_t unlogged_errors() const { return unlogged_.load(std::memory_order_relaxed); }

  static constexpr std::size_t kTextSlot = 160;

 private:
  enum : std::uint8_t { kEmpty, kWriting, kReady };
  std::atomic<std::uint8_t> slot_state_{kEmpty};
  std::atomic<std::uint64_t> unlogged_{0};
  std::size_t length_ = 0;
  std::array<char, kTextSlot> text_{};
};

// The error callback of every stream: a changed route, a lost device and an
// invalidated stream set `lost`; an underrun or overrun counts in `xruns`; any
// other error is kept for the holder to log.
void on_stream_error(StreamStatus& status, const DeviceError& error);

}  // namespace sound_app::engine
