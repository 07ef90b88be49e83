/*
 * Reads a whole file into memory under a size limit. The size from fstat rejects large files early
 * and sets the reservation, but the read loop does not rely on it: it runs until a read returns
 * zero bytes or one byte past the limit has arrived. That extra byte is how growth during the read
 * is noticed.
 */
#include "base/read_file_limited.h"

#include <sys/stat.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <limits>
#include <new>

#include "base/file.h"

namespace base {

std::expected<std::vector<std::uint8_t>, ReadLimitedError> read_file_limited(
    const std::filesystem::path& path, std::uint64_t limit) {
  std::expected<File, IoError> file = File::open_for_reading(path);
  if (!file) {
    return std::unexpected(file.error());
  }
  struct stat status {};
  if (::fstat(file->fd(), &status) != 0) {
    return std::unexpected(IoError::last_os_error());
  }
  const auto size = static_cast<std::uint64_t>(status.st_size);
  // Checked before the reservation, so an oversized file costs no memory.
  if (size > limit) {
    return std::unexpected(FileLimitError{fmt::format("{} is {} bytes", path.string(), size)});
  }

  std::vector<std::uint8_t> bytes;
  if (size > bytes.max_size()) {
    return std::unexpected(FileLimitError{"does not fit in memory"});
  }
  try {
    bytes.reserve(static_cast<std::size_t>(size));
  } catch (const std::bad_alloc&) {
    return std::unexpected(FileLimitError{"does not fit in memory"});
  }

  // Read to the end of the file, but never more than limit + 1 bytes. The bytes
  // go into the reserved room first; beyond it (a file that grew) through a
  // small buffer, so that finding the end does not move what was read.
  const std::uint64_t most = limit == std::numeric_limits<std::uint64_t>::max() ? limit : limit + 1;
  std::array<std::uint8_t, 8192> overflow{};
  // With size 10 and limit 100 the first round can fill the reserved 10 bytes; if nothing more was
  // reserved, the next goes through the small buffer and finds the end.
  while (bytes.size() < most) {
    const std::size_t filled = bytes.size();
    const std::uint64_t room = most - filled;
    const bool into_reserved = bytes.capacity() > filled;
    std::span<std::uint8_t> target;
    if (into_reserved) {
      // Growing up to the capacity does not reallocate, so what was read stays in place.
      bytes.resize(static_cast<std::size_t>(std::min<std::uint64_t>(bytes.capacity(), filled + room)));
      target = std::span(bytes).subspan(filled);
    } else {
      target = std::span(overflow).first(static_cast<std::size_t>(std::min<std::uint64_t>(overflow.size(), room)));
    }
    const std::expected<std::size_t, IoError> count = file->read_some(target);
    if (!count) {
      return std::unexpected(count.error());
    }
    if (into_reserved) {
      // Cuts off the zeros that resize added beyond the bytes really read.
      bytes.resize(filled + *count);
    } else {
      try {
        bytes.insert(bytes.end(), overflow.begin(), overflow.begin() + static_cast<std::ptrdiff_t>(*count));
      } catch (const std::bad_alloc&) {
        return std::unexpected(FileLimitError{"does not fit in memory"});
      }
    }
    if (*count == 0) {
      break;
    }
  }
  // With limit 100, a file that grew to 150 stops at 101 bytes and fails here.
  if (bytes.size() > limit) {
    return std::unexpected(FileLimitError{fmt::format("{} grew while read", path.string())});
  }
  return bytes;
}

}  // namespace base
