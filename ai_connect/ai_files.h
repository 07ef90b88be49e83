#pragma once

// The two files of AI Connect: the socket the application listens on and the
// secret a bridge must present.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>

#include "ai_connect/identity.h"
#include "base/file.h"
#include "base/io_error.h"
#include "base/secret.h"

namespace sound_app::ai_connect {

inline constexpr std::size_t kMaxSecretRead = 256;

struct AiListener {
  base::File socket;
  base::Secret secret;
};

// Makes the folder (0700), checks that no other copy listens, replaces a
// left-over socket file, listens on a fresh one (0600) and writes a new secret.
// The error is a sentence-free text for the log: "another copy of the app is
// listening" (both files untouched) or the system error.
[[nodiscard]] std::expected<AiListener, std::string> open_ai_listener(const AiPaths& paths);

// 32 random bytes as 64 lower-case hexadecimal digits, written to a new 0600
// file at `path` and synced to stable storage.
[[nodiscard]] std::expected<base::Secret, base::IoError> create_secret(const std::filesystem::path& path);

// The bridge's reading: at most the first 256 bytes, UTF-8, trimmed; nothing
// when the file is missing, unreadable, not text or empty.
std::optional<base::Secret> read_secret(const std::filesystem::path& path);

}  // namespace sound_app::ai_connect
