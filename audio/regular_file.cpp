#include "audio/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace sound_app::audio {

std::expected<RegularFile, base::IoError> RegularFile::open(const std::filesystem::path& path) {
  // The system would stop at the NUL and open another file.
  if (path.native().find('\0') != std::string::npos) {
    return std::unexpected(
        base::IoError::custom(base::IoErrorKind::Other, "the path holds a NUL byte"));
  }
  // O_NONBLOCK keeps a FIFO from blocking the open; it does nothing to a
  // regular file.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) {
    return std::unexpected(base::IoError::last_os_error());
  }
  RegularFile file{base::File(fd)};
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    return std::unexpected(base::IoError::last_os_error());
  }
  if (!S_ISREG(info.st_mode)) {
    return std::unexpected(base::IoError::custom(base::IoErrorKind::Other, "not a regular file"));
  }
  return file;
}

std::expected<std::size_t, base::IoError> RegularFile::read(std::span<std::uint8_t> out) {
  while (true) {
    const ssize_t count = ::pread(file_.fd(), out.data(), out.size(), static_cast<off_t>(position_));
    if (count >= 0) {
      position_ += static_cast<std::uint64_t>(count);
      return static_cast<std::size_t>(count);
    }
    if (errno != EINTR) {
      return std::unexpected(base::IoError::last_os_error());
    }
  }
}

std::expected<void, base::IoError> RegularFile::seek(std::uint64_t offset) {
  if (offset > static_cast<std::uint64_t>(std::numeric_limits<off_t>::max())) {
    return std::unexpected(base::IoError::from_errno(EINVAL));
  }
  position_ = offset;
  return {};
}

std::expected<std::uint64_t, base::IoError> RegularFile::size() {
  struct stat info {};
  if (::fstat(file_.fd(), &info) != 0) {
    return std::unexpected(base::IoError::last_os_error());
  }
  return static_cast<std::uint64_t>(info.st_size);
}

std::expected<std::size_t, base::IoError> RegularFile::read_up_to(std::span<std::uint8_t> out) {
  std::size_t filled = 0;
  while (filled < out.size()) {
    const auto count = read(out.subspan(filled));
    if (!count) {
      return std::unexpected(count.error());
    }
    if (*count == 0) {
      break;
    }
    filled += *count;
  }
  return filled;
}

std::expected<void, base::IoError> RegularFile::read_exact_at(std::uint64_t offset,
                                                              std::span<std::uint8_t> out) {
  if (auto moved = seek(offset); !moved) {
    return moved;
  }
  const auto count = read_up_to(out);
  if (!count) {
    return std::unexpected(count.error());
  }
  if (*count < out.size()) {
    return std::unexpected(base::IoError::unexpected_eof());
  }
  return {};
}

}  // namespace sound_app::audio
