#pragma once

// A single-producer single-consumer ring of f32 samples for the output-sample,
// input-monitor and capture rings. Unlike the command rings it moves whole
// blocks: a write or read takes exactly the count asked or nothing, as at most
// two copies at the wrap, and the free space and waiting count are exact. Each
// end keeps its own position and the other end's as last seen; the shared
// positions lie on separate 128-byte lines so the two threads do not share a
// cache line. The storage lives as long as the last end that holds it.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <utility>

namespace sound_app::engine {

class SampleRing {
 public:
  // Room for `capacity` samples (at least one).
  explicit SampleRing(std::size_t capacity);
  SampleRing(const SampleRing&) = delete;
  SampleRing& operator=(const SampleRing&) = delete;

  std::size_t capacity() const { return capacity_; }

  // One end's positions: its own, counted in samples since the start, and the
  // other end's as it last read it.
  struct Cursor {
    std::uint64_t own = 0;
    std::uint64_t seen = 0;
  };

  // The producer's side. `free_space` refreshes the consumer's position only
  // when the one last seen leaves too little room.
  std::size_t free_space(Cursor& writer, std::size_t wanted) const;
  // Writes all of `samples` and publishes them, or nothing when they do not fit.
  bool write(Cursor& writer, std::span<const float> samples);

  // The consumer's side, refreshing the producer's position.
  std::size_t waiting(Cursor& reader) const;
  // Reads exactly `out.size()` samples and releases their room, or nothing when
  // fewer wait.
  bool read(Cursor& reader, std::span<float> out);
  // Lets go of `count` waiting samples (at most what waits) unread.
  void skip(Cursor& reader, std::size_t count);

 private:
  void copy_in(std::uint64_t at, std::span<const float> samples);
  void copy_out(std::uint64_t at, std::span<float> out) const;

  alignas(128) std::atomic<std::uint64_t> written_{0};
  alignas(128) std::atomic<std::uint64_t> read_{0};
  alignas(128) std::size_t capacity_;
  std::unique_ptr<float[]> samples_;
};

// The producer end; moves, never copies.
class SampleRingWriter {
 public:
  SampleRingWriter() = default;
  explicit SampleRingWriter(std::shared_ptr<SampleRing> ring) : ring_(std::move(ring)) {}

  explicit operator bool() const { return ring_ != nullptr; }
  std::size_t free_space() { return ring_->free_space(cursor_, ring_->capacity()); }
  bool write(std::span<const float> samples) { return ring_->write(cursor_, samples); }

 private:
  std::shared_ptr<SampleRing> ring_;
  SampleRing::Cursor cursor_;
};

// The consumer end. It can be rebuilt from its ring and positions, which is how
// the input monitor's end travels through the command ring.
class SampleRingReader {
 public:
  SampleRingReader() = default;
  explicit SampleRingReader(std::shared_ptr<SampleRing> ring, SampleRing::Cursor cursor = {})
      : ring_(std::move(ring)), cursor_(cursor) {}

  explicit operator bool() const { return ring_ != nullptr; }
  std::size_t waiting() { return ring_->waiting(cursor_); }
  bool read(std::span<float> out) { return ring_->read(cursor_, out); }
  void skip(std::size_t count) { ring_->skip(cursor_, count); }

  const std::shared_ptr<SampleRing>& ring() const { return ring_; }
  SampleRing::Cursor cursor() const { return cursor_; }

 private:
  std::shared_ptr<SampleRing> ring_;
  SampleRing::Cursor cursor_;
};

// A new ring of `capacity` samples and its two ends.
std::pair<SampleRingWriter, SampleRingReader> make_sample_ring(std::size_t capacity);

}  // namespace sound_app::engine
