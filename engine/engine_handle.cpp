/*
 * Queues commands for the audio thread, frees the objects it hands back and counts those still to
 * come. Each setter packs its object into a word and passes it to send, which either queues it or
 * frees it. The installed flags change only after a successful send and tell the next one whether
 * it will displace an object.
 */
#include "engine/engine_handle.h"

#include <utility>

namespace sound_app::engine {

EngineHandle::EngineHandle(EngineRings rings, std::uint32_t sample_rate,
                           std::shared_ptr<const EngineStatus> status)
    : rings_(std::move(rings)), sample_rate_(sample_rate), status_(std::move(status)) {}

// Records that come back later are freed by the ring's own deleter.
EngineHandle::~EngineHandle() { collect_returned(); }

void EngineHandle::collect_returned() {
  ReturnedObject returned;
  while (rings_.returns->try_dequeue(returned)) {
    release_returned_object(returned);
    // Keeps the unsigned count from wrapping when an uncounted object comes back.
    if (pending_ > 0) {
      --pending_;
    }
  }
}

std::expected<void, base::AudioError> EngineHandle::send(EngineCommand command, bool returns) {
  collect_returned();
  // The limit is the return ring's capacity, so each counted object has a slot; with 64
  // outstanding the next is refused.
  if (returns && pending_ >= kReturnRingCapacity) {
    release_command_object(command);
    return std::unexpected(base::AudioError::device("the audio thread is not running; try again"));
  }
  if (!rings_.commands->try_enqueue(command)) {
    release_command_object(command);
    return std::unexpected(base::AudioError::device("the audio thread is not keeping up"));
  }
  if (returns) {
    ++pending_;
  }
  return {};
}

std::expected<void, base::AudioError> EngineHandle::install_graph(
    std::unique_ptr<EngineGraph> graph) {
  if (!graph) {
    return std::unexpected(base::AudioError::invalid_request("no graph to install"));
  }
  if (graph->sample_rate() != sample_rate_) {
    return std::unexpected(
        base::AudioError::invalid_request("graph compiled for another sample rate"));
  }
  // Taken first, because once the graph is a word, send may free it or the audio thread may own
  // it.
  std::shared_ptr<StripMeters> meters = graph->meters();
  EngineCommand command = EngineCommand::of(CommandKind::InstallGraph);
  command.word1 = graph_to_word(std::move(graph));
  auto sent = send(command, graph_installed_);
  if (!sent) {
    return sent;
  }
  graph_installed_ = true;
  meters_ = std::move(meters);
  return {};
}

std::expected<void, base::AudioError> EngineHandle::set_capture_target(
    std::shared_ptr<CaptureRing> target) {
  const bool given = target != nullptr;
  EngineCommand command = EngineCommand::of(CommandKind::SetCaptureTarget);
  // Converted to the base pointer type first, since capture_from_word casts the word back to
  // exactly that type; the last share still destroys the whole CaptureRing.
  command.word1 = capture_to_word(std::shared_ptr<CaptureRecord>(std::move(target)));
  auto sent = send(command, capture_installed_);
  if (sent) {
    capture_installed_ = given;
  }
  return sent;
}

std::expected<void, base::AudioError> EngineHandle::set_input_monitor(
    std::optional<MonitorSource> source, float gain) {
  const bool given = source.has_value() && source->ring != nullptr;
  EngineCommand command = EngineCommand::of(CommandKind::SetInputMonitor);
  command.value = gain;
  if (given) {
    command.word1 = monitor_ring_to_word(std::move(source->ring));
    command.word2 = source->cursor.own;
    command.word3 = source->cursor.seen;
  }
  auto sent = send(command, monitor_installed_);
  if (sent) {
    monitor_installed_ = given;
  }
  return sent;
}

}  // namespace sound_app::engine
