#include "audio/regular_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <oneapi/tbb/parallel_for.h>

#include <algorithm>
#include <cerrno>
#include <limits>
#include <vector>

namespace sound_app::audio {
namespace {

// A read of two pieces or more is shared out in pieces of this size: one
// thread copying from the page cache is what holds back a long WAV file's
// opening, which asks for 4 MiB at a time.
constexpr std::size_t kSharedReadBytes = std::size_t{512} << 10;

// One pread, retried when a signal interrupts it.
std::expected<std::size_t, base::IoError> read_at(int fd, std::span<std::uint8_t> out, std::uint64_t offset) {
  while (true) {
    const ssize_t count = ::pread(fd, out.data(), out.size(), static_cast<off_t>(offset));
    if (count >= 0) {
      return static_cast<std::size_t>(count);
    }
    if (errno != EINTR) {
      return std::unexpected(base::IoError::last_os_error());
    }
  }
}

// Fills `out` from `offset` with reads of pieces on every core. Returns the
// bytes read up to the first piece that came up short (the file's end) or
// failed, or that failure when it was the first piece's.
std::expected<std::size_t, base::IoError> read_shared_at(int fd, std::span<std::uint8_t> out,
                                                         std::uint64_t offset) {
  const std::size_t pieces = (out.size() + kSharedReadBytes - 1) / kSharedReadBytes;
  std::vector<std::expected<std::size_t, base::IoError>> counts(pieces, std::size_t{0});
  tbb::parallel_for(std::size_t{0}, pieces, [&](std::size_t piece) {
    const std::size_t from = piece * kSharedReadBytes;
    const std::span<std::uint8_t> part = out.subspan(from, std::min(kSharedReadBytes, out.size() - from));
    std::size_t filled = 0;
    while (filled < part.size()) {
      const auto count = read_at(fd, part.subspan(filled), offset + from + filled);
      if (!count) {
        counts[piece] = std::unexpected(count.error());
        return;
      }
      if (*count == 0) {
        break;
      }
      filled += *count;
    }
    counts[piece] = filled;
  });
  std::size_t total = 0;
  for (const auto& count : counts) {
    if (!count) {
      return total > 0 ? std::expected<std::size_t, base::IoError>(total) : count;
    }
    total += *count;
    if (*count < kSharedReadBytes) {
      break;
    }
  }
  return total;
}

}  // namespace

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
  const auto count = out.size() >= 2 * kSharedReadBytes ? read_shared_at(file_.fd(), out, position_)
                                                        : read_at(file_.fd(), out, position_);
  if (count) {
    position_ += *count;
  }
  return count;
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
