/*
 * Wraps the POSIX calls on a file descriptor, turning failures into IoError values. A File owns
 * its descriptor, with -1 meaning none, while write_all_to only borrows one; both write_all
 * overloads go through it.
 */
#include "base/file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace base {

File& File::operator=(File&& other) noexcept {
  // Without this check, self-assignment would close the descriptor and then keep its stale number.
  if (this != &other) {
    if (fd_ >= 0) {
      ::close(fd_);
    }
    fd_ = other.release();
  }
  return *this;
}

File::~File() {
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

std::expected<File, IoError> File::open_for_reading(const std::filesystem::path& path) {
  int fd;
  do {
    // O_CLOEXEC keeps programs started by this process from inheriting the descriptor.
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) {
    return std::unexpected(IoError::last_os_error());
  }
  return File(fd);
}

std::expected<void, IoError> write_all_to(int fd, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::unexpected(IoError::last_os_error());
    }
    // A zero count makes no progress, so trying again could loop forever.
    if (written == 0) {
      return std::unexpected(IoError::custom(IoErrorKind::WriteZero, "failed to write whole buffer"));
    }
    bytes = bytes.subspan(static_cast<std::size_t>(written));
  }
  return {};
}

std::expected<void, IoError> write_all_to(int fd, std::string_view text) {
  return write_all_to(fd, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::expected<void, IoError> File::write_all(std::span<const std::uint8_t> bytes) { return write_all_to(fd_, bytes); }

std::expected<void, IoError> File::write_all(std::string_view text) { return write_all_to(fd_, text); }

std::expected<std::size_t, IoError> File::read_some(std::span<std::uint8_t> buffer) {
  while (true) {
    const ssize_t count = ::read(fd_, buffer.data(), buffer.size());
    if (count >= 0) {
      return static_cast<std::size_t>(count);
    }
    if (errno != EINTR) {
      return std::unexpected(IoError::last_os_error());
    }
  }
}

std::expected<void, IoError> File::close() {
  // release() empties the File first, so the destructor can't close the same number again. An
  // interrupted close counts as done: on Linux the descriptor is already freed, and a second close
  // could hit one that another thread has just opened.
  if (::close(release()) != 0 && errno != EINTR) {
    return std::unexpected(IoError::last_os_error());
  }
  return {};
}

}  // namespace base
