#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "base/file.h"
#include "base/io_error.h"

namespace sound_app::document::zip {

// Reads a file through one buffer (8192 bytes by default) with seeking. A seek
// inside what the buffer holds costs no system call; a read at least as large
// as the buffer goes to the file directly when the buffer is empty.
class BufferedReader {
 public:
  static constexpr std::size_t kDefaultCapacity = 8192;

  [[nodiscard]] static std::expected<BufferedReader, base::IoError> open(
      base::File file, std::size_t capacity = kDefaultCapacity);

  // The file's size when it was opened.
  std::uint64_t size() const { return size_; }
  std::uint64_t position() const { return position_; }

  void seek(std::uint64_t position);
  // Up to `out.size()` bytes; 0 only at the end of the file.
  [[nodiscard]] std::expected<std::size_t, base::IoError> read_some(std::span<std::uint8_t> out);
  // Exactly `out.size()` bytes, or an "unexpected end of file" error.
  [[nodiscard]] std::expected<void, base::IoError> read_exact(std::span<std::uint8_t> out);

 private:
  BufferedReader(base::File file, std::uint64_t size, std::size_t capacity);

  // Puts the descriptor at the logical position.
  [[nodiscard]] std::expected<void, base::IoError> move_descriptor();
  [[nodiscard]] std::expected<void, base::IoError> fill();

  base::File file_;
  std::uint64_t size_;
  std::vector<std::uint8_t> buffer_;
  std::uint64_t buffer_start_ = 0;  // file offset of buffer_[0]
  std::size_t buffer_length_ = 0;   // valid bytes in buffer_
  std::uint64_t position_ = 0;      // logical read position
  std::uint64_t file_position_ = 0; // where the descriptor stands
};

}  // namespace sound_app::document::zip
