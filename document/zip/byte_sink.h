#pragma once

#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "base/file.h"
#include "base/io_error.h"

namespace sound_app::document::zip {

// Where an archive is written: bytes go out in order, never revisited.
class ByteSink {
 public:
  virtual ~ByteSink() = default;
  virtual std::expected<void, base::IoError> write(std::span<const std::uint8_t> bytes) = 0;
  // The offset in the archive of the next byte written.
  virtual std::uint64_t position() const = 0;
};

// Writes to an open file, gathering small writes (headers) into one buffer and
// handing large ones (entry data) to the file directly.
class FileSink final : public ByteSink {
 public:
  explicit FileSink(base::File& file) : file_(file) {}

  std::expected<void, base::IoError> write(std::span<const std::uint8_t> bytes) override;
  std::uint64_t position() const override { return position_; }
  // Writes what is buffered; call it before the file is synced or closed.
  std::expected<void, base::IoError> flush();

 private:
  base::File& file_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t position_ = 0;
};

}  // namespace sound_app::document::zip
