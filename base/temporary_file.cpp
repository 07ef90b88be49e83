#include "base/temporary_file.h"

#include <fcntl.h>

#include <cerrno>
#include <random>
#include <string_view>

namespace base {

std::string random_temporary_name() {
  static constexpr std::string_view kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 generator{std::random_device{}()};
  std::uniform_int_distribution<std::size_t> pick(0, kAlphabet.size() - 1);
  std::string name = ".";
  for (int i = 0; i < 6; ++i) {
    name += kAlphabet[pick(generator)];
  }
  return name + ".tmp";
}

std::expected<TemporaryFile, IoError> create_temporary_file(const std::filesystem::path& folder,
                                                            const TemporaryNameSource& names) {
  constexpr int kAttempts = 65536;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    std::filesystem::path path = folder / names();
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      return TemporaryFile{File(fd), std::move(path)};
    }
    if (errno != EEXIST && errno != EINTR) {
      return std::unexpected(IoError::last_os_error());
    }
  }
  return std::unexpected(
      IoError::custom(IoErrorKind::AlreadyExists, "too many temporary files exist"));
}

}  // namespace base
