/*
 * Passes blocks of samples from one producer thread to one consumer thread without locks.
 * Positions count samples since the start and are reduced to an index only when copying. Each side
 * copies first and then publishes its position with a release store, which pairs with the other
 * side's acquire load.
 */
#include "engine/sample_ring.h"

#include <algorithm>

namespace sound_app::engine {

// capacity_ is declared before samples_, so the raised value sizes the array. A capacity of zero
// would break the modulo in the copies.
SampleRing::SampleRing(std::size_t capacity)
    : capacity_(std::max<std::size_t>(capacity, 1)),
      samples_(std::make_unique<float[]>(capacity_)) {}

std::size_t SampleRing::free_space(Cursor& writer, std::size_t wanted) const {
  // With capacity 8, own 10 and seen 6, four samples are unread and the room is 4. An old `seen`
  // can only understate the room, as the reader's position never goes back.
  std::size_t room = capacity_ - static_cast<std::size_t>(writer.own - writer.seen);
  if (room < wanted) {
    writer.seen = read_.load(std::memory_order_acquire);
    room = capacity_ - static_cast<std::size_t>(writer.own - writer.seen);
  }
  return room;
}

bool SampleRing::write(Cursor& writer, std::span<const float> samples) {
  if (free_space(writer, samples.size()) < samples.size()) {
    return false;
  }
  copy_in(writer.own, samples);
  writer.own += samples.size();
  written_.store(writer.own, std::memory_order_release);
  return true;
}

std::size_t SampleRing::waiting(Cursor& reader) const {
  reader.seen = written_.load(std::memory_order_acquire);
  return static_cast<std::size_t>(reader.seen - reader.own);
}

bool SampleRing::read(Cursor& reader, std::span<float> out) {
  if (static_cast<std::size_t>(reader.seen - reader.own) < out.size() &&
      waiting(reader) < out.size()) {
    return false;
  }
  copy_out(reader.own, out);
  reader.own += out.size();
  // Stored after the copy, because the writer may overwrite these slots once it sees the new
  // position.
  read_.store(reader.own, std::memory_order_release);
  return true;
}

void SampleRing::skip(Cursor& reader, std::size_t count) {
  reader.own += std::min(count, waiting(reader));
  read_.store(reader.own, std::memory_order_release);
}

void SampleRing::copy_in(std::uint64_t at, std::span<const float> samples) {
  const std::size_t start = static_cast<std::size_t>(at % capacity_);
  // With capacity 8, five samples at position 14 start at index 6: two fill the end and three go
  // to the front.
  const std::size_t first = std::min(samples.size(), capacity_ - start);
  std::copy_n(samples.data(), first, samples_.get() + start);
  std::copy(samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end(), samples_.get());
}

void SampleRing::copy_out(std::uint64_t at, std::span<float> out) const {
  const std::size_t start = static_cast<std::size_t>(at % capacity_);
  const std::size_t first = std::min(out.size(), capacity_ - start);
  std::copy_n(samples_.get() + start, first, out.data());
  std::copy_n(samples_.get(), out.size() - first, out.data() + first);
}

std::pair<SampleRingWriter, SampleRingReader> make_sample_ring(std::size_t capacity) {
  auto ring = std::make_shared<SampleRing>(capacity);
  return {SampleRingWriter(ring), SampleRingReader(ring)};
}

}  // namespace sound_app::engine
