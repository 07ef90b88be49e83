#pragma once

// The objects that commands hand to the audio thread and that come back through
// the return ring. The rings carry them as plain 64-bit words; these helpers turn
// owning pointers into words and back, so that exactly one side owns an object
// at any time and it is freed only off the audio thread.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/engine_command.h"

namespace sound_app::engine {

// What the handle needs to know of a compiled mix graph (the engine's MixGraph
// implements it): its sample rate and the shared record it keeps a share of.
class EngineGraph {
 public:
  virtual ~EngineGraph() = default;
  virtual std::uint32_t sample_rate() const = 0;
  virtual std::shared_ptr<const void> shared_record() const = 0;
};

// The shared state of a recording take between the input callback, the audio
// thread and the take writer. The engine's capture ring carries one.
struct CaptureRecord {
  std::atomic<std::uint64_t> take_start{0};
  std::atomic<std::uint64_t> dropped_frames{0};
  std::atomic<std::uint32_t> peak_left{0};   // f32 bit patterns
  std::atomic<std::uint32_t> peak_right{0};
  std::atomic<std::uint8_t> active{0};
  std::atomic<std::uint8_t> started{0};
  std::atomic<std::uint8_t> closed{0};
};

// The reading end of the input-monitor ring.
struct MonitorSource {
  std::shared_ptr<void> ring;
  std::uint64_t read_position = 0;
  std::uint64_t cached_write_position = 0;
};

// Owning conversions. A word of 0 stands for no object.
std::uint64_t graph_to_word(std::unique_ptr<EngineGraph> graph);
std::unique_ptr<EngineGraph> graph_from_word(std::uint64_t word);
std::uint64_t capture_to_word(std::shared_ptr<CaptureRecord> target);
std::shared_ptr<CaptureRecord> capture_from_word(std::uint64_t word);
std::uint64_t monitor_ring_to_word(std::shared_ptr<void> ring);
std::shared_ptr<void> monitor_ring_from_word(std::uint64_t word);

// Non-owning views for the audio thread, which keeps the words of what it holds.
EngineGraph* borrow_graph(std::uint64_t word);
CaptureRecord* borrow_capture(std::uint64_t word);
void* borrow_monitor_ring(std::uint64_t word);

// Frees the object a command carries (kinds 0, 7 and 8); other kinds own nothing.
void release_command_object(const EngineCommand& command);
// Frees a returned object.
void release_returned_object(const ReturnedObject& returned);

}  // namespace sound_app::engine
