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
#include "engine/sample_ring.h"
#include "engine/strip_meters.h"

namespace sound_app::engine {

struct MixGraph;

// A compiled mix graph as the rings carry it: its sample rate, the meters the
// handle keeps a share of, and the graph the audio thread mixes (none for
// stand-ins that only travel).
class EngineGraph {
 public:
  virtual ~EngineGraph() = default;
  virtual std::uint32_t sample_rate() const = 0;
  virtual std::shared_ptr<StripMeters> meters() const = 0;
  virtual MixGraph* mix_graph() = 0;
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

// A recording's capture record with the ring of samples between the input
// callback and the take writer.
struct CaptureRing : CaptureRecord {
  explicit CaptureRing(std::size_t capacity) : samples(capacity) {}
  SampleRing samples;
};

// The reading end of the input-monitor ring: the ring and the reader's positions.
struct MonitorSource {
  std::shared_ptr<SampleRing> ring;
  SampleRing::Cursor cursor;
};

// Owning conversions. A word of 0 stands for no object.
std::uint64_t graph_to_word(std::unique_ptr<EngineGraph> graph);
std::unique_ptr<EngineGraph> graph_from_word(std::uint64_t word);
std::uint64_t capture_to_word(std::shared_ptr<CaptureRecord> target);
std::shared_ptr<CaptureRecord> capture_from_word(std::uint64_t word);
std::uint64_t monitor_ring_to_word(std::shared_ptr<SampleRing> ring);
std::shared_ptr<SampleRing> monitor_ring_from_word(std::uint64_t word);

// Non-owning views for the audio thread, which keeps the words of what it holds.
EngineGraph* borrow_graph(std::uint64_t word);
CaptureRecord* borrow_capture(std::uint64_t word);
SampleRing* borrow_monitor_ring(std::uint64_t word);

// Frees the object a command carries (kinds 0, 7 and 8); other kinds own nothing.
void release_command_object(const EngineCommand& command);
// Frees a returned object.
void release_returned_object(const ReturnedObject& returned);

}  // namespace sound_app::engine
