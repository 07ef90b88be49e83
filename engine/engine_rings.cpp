#include "engine/engine_rings.h"

#include "engine/engine_objects.h"

namespace sound_app::engine {
namespace {

// A ring of `capacity` records that, when the last end lets go of it, hands
// each record still waiting in it to `release` first.
template <class Record>
std::shared_ptr<moodycamel::BlockingReaderWriterCircularBuffer<Record>> releasing_ring(
    std::size_t capacity, void (*release)(const Record&)) {
  using Ring = moodycamel::BlockingReaderWriterCircularBuffer<Record>;
  return std::shared_ptr<Ring>(new Ring(capacity), [release](Ring* ring) {
    Record record;
    while (ring->try_dequeue(record)) {
      release(record);
    }
    delete ring;
  });
}

}  // namespace

// Whichever end lets go of a ring last frees what is still waiting in it, so an
// object sent just before shutdown is not lost.
EngineRings make_engine_rings() {
  return {releasing_ring<EngineCommand>(kCommandRingCapacity, release_command_object),
          releasing_ring<ReturnedObject>(kReturnRingCapacity, release_returned_object)};
}

}  // namespace sound_app::engine
