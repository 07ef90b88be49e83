#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <string_view>
#include <vector>

#include "base/audio_error.h"
#include "base/file.h"
#include "base/io_error.h"

namespace sound_app::audio {

// Where a streaming writer puts the file it makes, from the first byte to the
// last; writers never seek back.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual std::expected<void, base::IoError> write(std::span<const std::uint8_t> bytes) = 0;
};

// Writes through a sink, its I/O error becoming AudioError::Io.
std::expected<void, base::AudioError> emit(ByteSink& sink, std::span<const std::uint8_t> bytes);

// Collects everything in memory.
class MemorySink final : public ByteSink {
 public:
  std::expected<void, base::IoError> write(std::span<const std::uint8_t> bytes) override;

  std::vector<std::uint8_t> bytes;
};

// Gathers small writes into runs of `capacity` bytes for an open file. Call
// flush() after the last write.
class BufferedFileSink final : public ByteSink {
 public:
  static constexpr std::size_t kDefaultCapacity = 8192;

  explicit BufferedFileSink(base::File& file, std::size_t capacity = kDefaultCapacity);

  std::expected<void, base::IoError> write(std::span<const std::uint8_t> bytes) override;
  std::expected<void, base::IoError> flush();

 private:
  base::File& file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t capacity_;
};

}  // namespace sound_app::audio
