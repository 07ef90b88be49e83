/*
 * Creates a WAV take file and does all later input and output through the one descriptor opened
 * here. write_at and read_at use pwrite and pread, which leave the descriptor's file position
 * alone, so patching the header does not disturb it. The header describes an empty take, and
 * append does not update its size fields; they have to be written separately through write_at.
 */
#include "engine/take_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "platform/full_sync.h"

namespace sound_app::engine {
namespace {

void put_u16(std::uint8_t* at, std::uint16_t value) {
  at[0] = static_cast<std::uint8_t>(value);
  at[1] = static_cast<std::uint8_t>(value >> 8);
}

// The low byte goes first, as RIFF requires, whatever the host's byte order: 48000 is stored as 80
// BB 00 00 in hex.
void put_u32(std::uint8_t* at, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Bytes not listed or set start as zero, which leaves the data size at offset 40 at 0.
std::array<std::uint8_t, 44> float_header(std::uint32_t rate, std::uint16_t channels) {
  std::array<std::uint8_t, 44> header{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E',
                                      'f', 'm', 't', ' ', 16, 0, 0, 0};
  put_u16(&header[20], 3);  // IEEE float
  put_u16(&header[22], channels);
  put_u32(&header[24], rate);
  // Bytes per second, then bytes per frame: two channels at 48000 give 384000 and 8.
  put_u32(&header[28], rate * channels * 4U);
  put_u16(&header[32], static_cast<std::uint16_t>(channels * 4));
  put_u16(&header[34], 32);
  header[36] = 'd';
  header[37] = 'a';
  header[38] = 't';
  header[39] = 'a';
  // The RIFF size leaves out its own first 8 bytes, so an empty take has 44 - 8 = 36.
  put_u32(&header[4], 36);
  return header;
}

}  // namespace

std::expected<void, base::IoError> DescriptorTakeFile::append(std::span<const std::uint8_t> bytes) {
  return file_.write_all(bytes);
}

std::expected<void, base::IoError> DescriptorTakeFile::write_at(std::uint64_t offset,
                                                                std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::pwrite(file_.fd(), bytes.data(), bytes.size(), static_cast<off_t>(offset));
    if (written < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(base::IoError::last_os_error());
    }
    // A zero return for a non-empty request made no progress; reporting it keeps the loop from
    // spinning.
    if (written == 0) {
      return std::unexpected(base::IoError::custom(base::IoErrorKind::WriteZero, "failed to write whole buffer"));
    }
    // After a short write the rest follows on: if 60 of 100 bytes at offset 40 are written, the
    // other 40 go to offset 100.
    bytes = bytes.subspan(static_cast<std::size_t>(written));
    offset += static_cast<std::uint64_t>(written);
  }
  return {};
}

std::expected<std::size_t, base::IoError> DescriptorTakeFile::read_at(std::uint64_t offset,
                                                                     std::span<std::uint8_t> buffer) {
  std::size_t done = 0;
  while (done < buffer.size()) {
    const ssize_t got = ::pread(file_.fd(), buffer.data() + done, buffer.size() - done,
                                static_cast<off_t>(offset + done));
    if (got < 0) {
      if (errno == EINTR) continue;
      return std::unexpected(base::IoError::last_os_error());
    }
    // The end of the file is not an error, so callers must compare the returned count with the
    // buffer size.
    if (got == 0) break;
    done += static_cast<std::size_t>(got);
  }
  return done;
}

std::expected<std::uint64_t, base::IoError> DescriptorTakeFile::size() {
  struct stat info {};
  if (::fstat(file_.fd(), &info) != 0) {
    return std::unexpected(base::IoError::last_os_error());
  }
  return static_cast<std::uint64_t>(info.st_size);
}

std::expected<void, base::IoError> DescriptorTakeFile::sync() {
  // The error is taken from full_sync's return value, not from errno.
  if (const int code = platform::full_sync(file_.fd()); code != 0) {
    return std::unexpected(base::IoError::from_errno(code));
  }
  return {};
}

std::expected<void, base::IoError> DescriptorTakeFile::close() { return file_.close(); }

std::expected<std::unique_ptr<TakeFile>, base::IoError> create_take_file(
    const std::filesystem::path& path, std::uint32_t rate, std::uint16_t channels) {
  // O_EXCL refuses a path that already exists, even as a link. Reading is needed for read_at, and
  // mode 0600 limits access to the owner. O_APPEND must stay off, because on Linux it makes pwrite
  // append regardless of the offset.
  const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    return std::unexpected(base::IoError::last_os_error());
  }
  auto file = std::make_unique<DescriptorTakeFile>(base::File(fd));
  const auto header = float_header(rate, channels);
  if (auto written = file->append(header); !written) {
    return std::unexpected(written.error());
  }
  return file;
}

}  // namespace sound_app::engine
