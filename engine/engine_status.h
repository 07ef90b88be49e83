#pragma once

#include <atomic>
#include <cstdint>

namespace sound_app::engine {

// What the audio thread publishes for the user-interface side. One writer, the
// audio thread; readers may see a field one block late.
struct EngineStatus {
  std::atomic<std::uint64_t> position{0};        // the transport, after each render call
  std::atomic<std::uint64_t> render_count{0};    // raised at the start of each render call
  std::atomic<std::uint64_t> dropped_frames{0};  // blocks the output-sample ring had no room for
  std::atomic<std::uint8_t> playing{0};
  std::atomic<std::uint8_t> recording{0};        // while the capture target is active
  std::atomic<std::uint8_t> count_in_active{0};
};

}  // namespace sound_app::engine
