#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>

#include "audio/byte_source.h"
#include "base/file.h"
#include "base/io_error.h"

namespace sound_app::audio {

// A regular file opened for reading. Anything else (a FIFO, a device, a
// folder) is refused at once with "not a regular file", without waiting on
// it, and a path with a NUL byte is refused before it reaches the system.
class RegularFile final : public ByteSource {
 public:
  [[nodiscard]] static std::expected<RegularFile, base::IoError> open(const std::filesystem::path& path);

  [[nodiscard]] std::expected<std::size_t, base::IoError> read(std::span<std::uint8_t> out) override;
  [[nodiscard]] std::expected<void, base::IoError> seek(std::uint64_t offset) override;
  std::uint64_t position() const override { return position_; }
  [[nodiscard]] std::expected<std::uint64_t, base::IoError> size() override;

  // Reads until `out` is full or the file ends; returns the count read.
  [[nodiscard]] std::expected<std::size_t, base::IoError> read_up_to(std::span<std::uint8_t> out);
  // Reads exactly out.size() bytes at `offset`; a short file is an error.
  [[nodiscard]] std::expected<void, base::IoError> read_exact_at(std::uint64_t offset,
                                                                 std::span<std::uint8_t> out);

 private:
  explicit RegularFile(base::File file) : file_(std::move(file)) {}

  base::File file_;
  std::uint64_t position_ = 0;
};

}  // namespace sound_app::audio
