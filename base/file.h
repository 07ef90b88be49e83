#pragma once

#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string_view>

#include "base/io_error.h"

namespace base {

// Writes all of `bytes` to a descriptor the caller keeps open, repeating short and
// interrupted writes.
[[nodiscard]] std::expected<void, IoError> write_all_to(int fd, std::span<const std::uint8_t> bytes);
[[nodiscard]] std::expected<void, IoError> write_all_to(int fd, std::string_view text);

// An open file descriptor that closes itself. Reads and writes repeat while a
// signal interrupts them.
class File {
 public:
  File() = default;
  explicit File(int fd) : fd_(fd) {}
  File(File&& other) noexcept : fd_(other.release()) {}
  File& operator=(File&& other) noexcept;
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  ~File();

  [[nodiscard]] static std::expected<File, IoError> open_for_reading(const std::filesystem::path& path);

  int fd() const { return fd_; }
  bool is_open() const { return fd_ >= 0; }

  [[nodiscard]] std::expected<void, IoError> write_all(std::span<const std::uint8_t> bytes);
  [[nodiscard]] std::expected<void, IoError> write_all(std::string_view text);
  // Reads what is available, up to the buffer's size; 0 at the end of the file.
  [[nodiscard]] std::expected<std::size_t, IoError> read_some(std::span<std::uint8_t> buffer);
  // Closes the descriptor and reports a failure of the close itself.
  [[nodiscard]] std::expected<void, IoError> close();

 private:
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

  int fd_ = -1;
};

}  // namespace base
