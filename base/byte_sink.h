#pragma once

// Where a streaming writer puts what it makes, from the first byte to the last;
// writers never seek back. The audio exporters and the zip layer write through it.

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "base/file.h"
#include "base/io_error.h"

namespace base {

class ByteSink {
 public:
  virtual ~ByteSink() = default;
  [[nodiscard]] virtual std::expected<void, IoError> write(std::span<const std::uint8_t> bytes) = 0;
  // The offset of the next byte written: how many were handed over so far.
  virtual std::uint64_t position() const = 0;
};

// Collects everything in memory.
class MemorySink final : public ByteSink {
 public:
  [[nodiscard]] std::expected<void, IoError> write(std::span<const std::uint8_t> run) override;
  std::uint64_t position() const override { return bytes.size(); }

  std::vector<std::uint8_t> bytes;
};

// Writes to an open file, gathering small writes (headers) into runs of up to
// `capacity` bytes and handing larger ones (sample or entry data) to the file
// directly. Call flush() after the last write, before the file is synced or
// closed.
class BufferedFileSink final : public ByteSink {
 public:
  static constexpr std::size_t kDefaultCapacity = 8192;

  explicit BufferedFileSink(File& file, std::size_t capacity = kDefaultCapacity);

  [[nodiscard]] std::expected<void, IoError> write(std::span<const std::uint8_t> bytes) override;
  std::uint64_t position() const override { return position_; }
  [[nodiscard]] std::expected<void, IoError> flush();

 private:
  File& file_;
  std::vector<std::uint8_t> buffer_;
  std::size_t capacity_;
  std::uint64_t position_ = 0;
};

}  // namespace base
