#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>

#include "base/io_error.h"

namespace sound_app::audio {

// A seekable source of bytes for the decoders: an open file or bytes in memory.
class ByteSource {
 public:
  virtual ~ByteSource() = default;
  // Reads up to out.size() bytes; 0 at the end.
  [[nodiscard]] virtual std::expected<std::size_t, base::IoError> read(std::span<std::uint8_t> out) = 0;
  // Moves to an absolute offset.
  [[nodiscard]] virtual std::expected<void, base::IoError> seek(std::uint64_t offset) = 0;
  virtual std::uint64_t position() const = 0;
  [[nodiscard]] virtual std::expected<std::uint64_t, base::IoError> size() = 0;
};

// Bytes held elsewhere in memory, which must outlive the source.
class MemorySource final : public ByteSource {
 public:
  explicit MemorySource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  [[nodiscard]] std::expected<std::size_t, base::IoError> read(std::span<std::uint8_t> out) override;
  [[nodiscard]] std::expected<void, base::IoError> seek(std::uint64_t offset) override;
  std::uint64_t position() const override { return position_; }
  [[nodiscard]] std::expected<std::uint64_t, base::IoError> size() override { return bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::uint64_t position_ = 0;
};

}  // namespace sound_app::audio
