/*
 * Sets up and reads the two files through which a bridge finds the application. The listening side
 * makes the folder private, probes for a live copy, replaces the socket and writes a new secret
 * last, so each start makes older secrets useless. The bridge's side only reads, and reports every
 * kind of failure as no secret.
 */
#include "ai_connect/ai_files.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "ai_connect/local_socket.h"
#include "base/hex_text.h"
#include "base/utf8_lossy.h"
#include "platform/full_sync.h"

namespace sound_app::ai_connect {

namespace {

constexpr std::size_t kSecretBytes = 32;

// Creates the folder and its missing parents owner-only, then narrows the
// folder itself to 0700 whatever it was.
std::expected<void, base::IoError> make_private_folder(const std::filesystem::path& folder) {
  // For a/b/c this tries a, a/b and a/b/c in turn; a part that already exists gives EEXIST and is
  // passed over.
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) {
      return std::unexpected(base::IoError::last_os_error());
    }
  }
  if (::chmod(folder.c_str(), 0700) != 0) {
    return std::unexpected(base::IoError::last_os_error());
  }
  return {};
}

std::expected<void, base::IoError> fill_random(std::span<std::uint8_t> bytes) {
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    // getrandom may return fewer bytes than asked for or be interrupted by a signal, so the loop
    // continues from what is already filled.
    const ssize_t got = ::getrandom(bytes.data() + filled, std::min<std::size_t>(256, bytes.size() - filled), 0);
    if (got < 0) {
      if (errno == EINTR) {
        continue;
      }
      return std::unexpected(base::IoError::last_os_error());
    }
    filled += static_cast<std::size_t>(got);
  }
  return {};
}

// The result is a view into the argument and lives no longer than it. For " ab\n" first is 1 and
// the last kept index is 2, which gives a length of 2.
std::string_view trimmed(std::string_view text) {
  constexpr std::string_view kSpace = " \t\n\r\f\v";
  const std::size_t first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) {
    return {};
  }
  return text.substr(first, text.find_last_not_of(kSpace) - first + 1);
}

}  // namespace

std::expected<base::Secret, base::IoError> create_secret(const std::filesystem::path& path) {
  std::array<std::uint8_t, kSecretBytes> bytes{};
  if (auto random = fill_random(bytes); !random) {
    return std::unexpected(random.error());
  }
  base::Secret secret(base::lower_hex_text(bytes));
  ::unlink(path.c_str());
  // O_EXCL insists on a file created here, so the 0600 mode applies; an existing file would keep
  // its old mode and owner.
  base::File file(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!file.is_open()) {
    return std::unexpected(base::IoError::last_os_error());
  }
  if (auto written = file.write_all(secret.reveal()); !written) {
    return std::unexpected(written.error());
  }
  // The result is itself an error number, with 0 for success, so it is converted directly and
  // errno is not read.
  if (const int failed = platform::full_sync(file.fd()); failed != 0) {
    return std::unexpected(base::IoError::from_errno(failed));
  }
  if (auto closed = file.close(); !closed) {
    return std::unexpected(closed.error());
  }
  return secret;
}

std::expected<AiListener, std::string> open_ai_listener(const AiPaths& paths) {
  if (auto folder = make_private_folder(paths.folder); !folder) {
    return std::unexpected(folder.error().message());
  }
  // Must come before the removal below: a successful connection proves that a live copy owns the
  // socket file, and removing it would cut that copy off from new bridges.
  if (connect_local(paths.socket_file)) {
    return std::unexpected(std::string("another copy of the app is listening"));
  }
  std::error_code ignored;
  // A Unix socket cannot be bound to a path that exists. A failed removal is ignored here because
  // listening then reports the error.
  std::filesystem::remove(paths.socket_file, ignored);
  auto socket = listen_local(paths.socket_file);
  if (!socket) {
    return std::unexpected(socket.error().message());
  }
  if (::chmod(paths.socket_file.c_str(), 0600) != 0) {
    return std::unexpected(base::IoError::last_os_error().message());
  }
  // Written once the socket listens, so a bridge that reads the new secret finds somebody to
  // connect to.
  auto secret = create_secret(paths.secret_file);
  if (!secret) {
    std::filesystem::remove(paths.socket_file, ignored);
    return std::unexpected(secret.error().message());
  }
  return AiListener{std::move(*socket), std::move(*secret)};
}

std::optional<base::Secret> read_secret(const std::filesystem::path& path) {
  auto file = base::File::open_for_reading(path);
  if (!file) {
    return std::nullopt;
  }
  std::string bytes(kMaxSecretRead, '\0');
  std::size_t filled = 0;
  // One read may return only part of the file, so reading goes on until the end or 256 bytes;
  // anything beyond that is cut off without an error.
  while (filled < bytes.size()) {
    auto got = file->read_some(std::span(reinterpret_cast<std::uint8_t*>(bytes.data()) + filled, bytes.size() - filled));
    if (!got) {
      return std::nullopt;
    }
    if (*got == 0) {
      break;
    }
    filled += *got;
  }
  bytes.resize(filled);
  // The lossy conversion alters only invalid sequences, so any difference means the bytes are not
  // UTF-8.
  if (base::utf8_lossy(bytes) != bytes) {
    return std::nullopt;
  }
  const std::string_view text = trimmed(bytes);
  if (text.empty()) {
    return std::nullopt;
  }
  return base::Secret(std::string(text));
}

}  // namespace sound_app::ai_connect
