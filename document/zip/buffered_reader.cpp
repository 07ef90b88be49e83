/*
 * Serves reads at a movable position from one buffer, going to the file only when that position
 * lies outside the buffered range. A seek just records the position; the next read that needs the
 * file moves the descriptor first. The logical position and the descriptor's offset are tracked
 * apart, because after a fill the descriptor stands at the buffer's end while the reader is still
 * inside it.
 */
#include "document/zip/buffered_reader.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace sound_app::document::zip {

// The descriptor must stand at offset 0 on entry, since file_position_ starts there unchecked.
std::expected<BufferedReader, base::IoError> BufferedReader::open(base::File file, std::size_t capacity) {
  struct stat status {};
  if (::fstat(file.fd(), &status) != 0) {
    return std::unexpected(base::IoError::last_os_error());
  }
  return BufferedReader(std::move(file), static_cast<std::uint64_t>(status.st_size), capacity);
}

BufferedReader::BufferedReader(base::File file, std::uint64_t size, std::size_t capacity)
    : file_(std::move(file)), size_(size), buffer_(capacity) {}

void BufferedReader::seek(std::uint64_t position) { position_ = position; }

std::expected<void, base::IoError> BufferedReader::move_descriptor() {
  if (file_position_ != position_) {
    if (::lseek(file_.fd(), static_cast<off_t>(position_), SEEK_SET) < 0) {
      return std::unexpected(base::IoError::last_os_error());
    }
    file_position_ = position_;
  }
  return {};
}

std::expected<void, base::IoError> BufferedReader::fill() {
  if (auto moved = move_descriptor(); !moved) {
    return moved;
  }
  auto count = file_.read_some(buffer_);
  if (!count) {
    return std::unexpected(count.error());
  }
  buffer_start_ = position_;
  buffer_length_ = *count;
  file_position_ += *count;
  return {};
}

std::expected<std::size_t, base::IoError> BufferedReader::read_some(std::span<std::uint8_t> out) {
  if (out.empty()) {
    return 0;
  }
  const bool in_buffer = position_ >= buffer_start_ && position_ < buffer_start_ + buffer_length_;
  if (!in_buffer) {
    // A request this large skips the buffer and its extra copy; what the buffer holds stays valid
    // for its own range.
    if (out.size() >= buffer_.size()) {
      if (auto moved = move_descriptor(); !moved) {
        return std::unexpected(moved.error());
      }
      auto count = file_.read_some(out);
      if (!count) {
        return std::unexpected(count.error());
      }
      position_ += *count;
      file_position_ += *count;
      return *count;
    }
    if (auto filled = fill(); !filled) {
      return std::unexpected(filled.error());
    }
    if (buffer_length_ == 0) {
      return 0;
    }
  }
  // With buffer_start_ 8192, buffer_length_ 8192 and position_ 10000, offset is 1808 and at most
  // 6384 bytes are copied.
  const std::size_t offset = static_cast<std::size_t>(position_ - buffer_start_);
  const std::size_t count = std::min(out.size(), buffer_length_ - offset);
  std::memcpy(out.data(), buffer_.data() + offset, count);
  position_ += count;
  return count;
}

// Loops because one read may stop at the buffer's end. On failure the position stays past whatever
// was already read.
std::expected<void, base::IoError> BufferedReader::read_exact(std::span<std::uint8_t> out) {
  while (!out.empty()) {
    auto count = read_some(out);
    if (!count) {
      return std::unexpected(count.error());
    }
    if (*count == 0) {
      return std::unexpected(base::IoError::custom(base::IoErrorKind::UnexpectedEof, "unexpected end of file"));
    }
    out = out.subspan(*count);
  }
  return {};
}

}  // namespace sound_app::document::zip
