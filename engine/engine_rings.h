#pragma once

#include <memory>
#include <readerwriterqueue/readerwritercircularbuffer.h>

#include "engine/engine_command.h"

namespace sound_app::engine {

inline constexpr std::size_t kCommandRingCapacity = 256;
inline constexpr std::size_t kReturnRingCapacity = 64;

// Lock-free single-producer single-consumer rings, used only through try_enqueue
// and try_dequeue. This ring's capacity is exact (the plain ReaderWriterQueue
// rounds it up, which would let a 257th command through).
using CommandRing = moodycamel::BlockingReaderWriterCircularBuffer<EngineCommand>;
using ReturnRing = moodycamel::BlockingReaderWriterCircularBuffer<ReturnedObject>;

struct EngineRings {
  std::shared_ptr<CommandRing> commands;
  std::shared_ptr<ReturnRing> returns;
};

// The command ring of 256 entries and the return ring of 64. What still waits in
// a ring when both ends have let go of it is freed then.
EngineRings make_engine_rings();

// The audio thread's end: it consumes commands and produces returns. Never
// allocates, locks or waits.
class EngineRingAudioEnd {
 public:
  explicit EngineRingAudioEnd(EngineRings rings) : rings_(std::move(rings)) {}

  // The next waiting command, in the order sent; false when none waits.
  bool next_command(EngineCommand& command) { return rings_.commands->try_dequeue(command); }
  // Hands a replaced object back. The handle keeps at most 64 returns
  // outstanding, so there is always room; false would mean that rule was broken.
  bool retire(const ReturnedObject& returned) { return rings_.returns->try_enqueue(returned); }

 private:
  EngineRings rings_;
};

}  // namespace sound_app::engine
