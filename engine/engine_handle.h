#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>

#include "base/audio_error.h"
#include "engine/engine_command.h"
#include "engine/engine_objects.h"
#include "engine/engine_rings.h"
#include "engine/engine_status.h"

namespace sound_app::engine {

// The user-interface end of the engine: produces commands, consumes returned
// objects and frees them here, never on the audio thread. A refused send changes
// nothing on either side except that the object it carried is freed at once.
class EngineHandle {
 public:
  EngineHandle(EngineRings rings, std::uint32_t sample_rate,
               std::shared_ptr<const EngineStatus> status = std::make_shared<EngineStatus>());
  ~EngineHandle();
  EngineHandle(const EngineHandle&) = delete;
  EngineHandle& operator=(const EngineHandle&) = delete;

  // Frees every object the audio thread has handed back.
  void collect_returned();

  // `returns`: the command replaces an object the audio thread holds, which will
  // come back. Fails "the audio thread is not running; try again" when 64 such
  // returns are outstanding, and "the audio thread is not keeping up" when the
  // ring is full (both audio-device errors).
  [[nodiscard]] std::expected<void, base::AudioError> send(EngineCommand command, bool returns);

  // Fails "graph compiled for another sample rate" (sending nothing) when the
  // graph's rate is not the engine's.
  [[nodiscard]] std::expected<void, base::AudioError> install_graph(
      std::unique_ptr<EngineGraph> graph);
  // None clears the target.
  [[nodiscard]] std::expected<void, base::AudioError> set_capture_target(
      std::shared_ptr<CaptureRing> target);
  // None switches the monitor off; the gain goes with the command.
  [[nodiscard]] std::expected<void, base::AudioError> set_input_monitor(
      std::optional<MonitorSource> source, float gain);

  std::uint32_t sample_rate() const { return sample_rate_; }
  std::size_t pending() const { return pending_; }
  bool graph_installed() const { return graph_installed_; }
  bool capture_installed() const { return capture_installed_; }
  bool monitor_installed() const { return monitor_installed_; }
  // What the audio thread publishes.
  const std::shared_ptr<const EngineStatus>& status() const { return status_; }
  // The meters of the last installed graph.
  const std::shared_ptr<StripMeters>& meters() const { return meters_; }

 private:
  EngineRings rings_;
  std::size_t pending_ = 0;
  std::uint32_t sample_rate_;
  bool graph_installed_ = false;
  bool capture_installed_ = false;
  bool monitor_installed_ = false;
  std::shared_ptr<const EngineStatus> status_;
  std::shared_ptr<StripMeters> meters_;
};

}  // namespace sound_app::engine
