#pragma once

// The media files of a session: where each was, what its audio is, and a
// fingerprint of its bytes by which it is recognised after a move or rename.

#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <variant>

#include "base/io_error.h"
#include "base/json/error.h"
#include "session/extra.h"

namespace sound_app::session {

struct Fingerprint {
  std::uint64_t size = 0;
  // Nanoseconds since 1970; 0 when unusable or earlier. Kept, never compared.
  std::int64_t modified_ns = 0;
  // BLAKE3 of at most the first and the last MiB, then the size as 8 bytes.
  std::array<std::uint8_t, 32> hash{};

  // Takes the fingerprint of a regular file. Anything else (a folder, a FIFO, a
  // device) is refused without waiting on it.
  [[nodiscard]] static std::expected<Fingerprint, base::IoError> of_file(const std::filesystem::path& path);

  [[nodiscard]] static base::json::Result<Fingerprint> deserialize(const Json& value);
  Json serialize() const;

  // Two fingerprints stand for the same contents.
  bool same_contents(const Fingerprint& other) const {
    return size == other.size && hash == other.hash;
  }
  friend bool operator==(const Fingerprint&, const Fingerprint&) = default;
};

struct MediaRef;

// The outcome of looking for a reference's file at its recorded places.
struct MediaFound {
  std::filesystem::path path{};
  friend bool operator==(const MediaFound&, const MediaFound&) = default;
};
struct MediaChanged {
  std::filesystem::path path{};
  friend bool operator==(const MediaChanged&, const MediaChanged&) = default;
};
struct MediaMissing {
  friend bool operator==(const MediaMissing&, const MediaMissing&) = default;
};
using MediaLocation = std::variant<MediaFound, MediaChanged, MediaMissing>;

struct MediaRef {
  std::uint64_t id = 0;
  std::filesystem::path path{};                     // canonical absolute when it resolved
  std::optional<std::filesystem::path> relative{};  // from the session file's folder
  Fingerprint fingerprint{};
  std::uint32_t sample_rate = 0;  // 0 until known
  std::uint64_t channels = 0;
  std::uint64_t frames = 0;

  // A reference to the file at `path` with its fingerprint taken now and the
  // audio fields at 0. Refuses a path with a NUL byte or one that is not UTF-8.
  [[nodiscard]] static std::expected<MediaRef, base::IoError> for_file(
      std::uint64_t id, const std::filesystem::path& path,
      const std::optional<std::filesystem::path>& folder);

  // Tries the folder joined with `relative`, then `path`. Never fails.
  MediaLocation locate(const std::optional<std::filesystem::path>& folder) const;

  // Searches the folders depth first for a file with this reference's contents,
  // preferring one under the old name. Never fails.
  std::optional<std::filesystem::path> search_folder(
      std::span<const std::filesystem::path> folders) const;

  [[nodiscard]] static base::json::Result<MediaRef> deserialize(const Json& value);
  // Fails "path contains invalid UTF-8 characters" for a path JSON cannot hold.
  [[nodiscard]] base::json::Result<Json> serialize() const;

  friend bool operator==(const MediaRef&, const MediaRef&) = default;
};

// `path` relative to `folder`, climbing at most three folders; none without a
// common component or when it would climb more.
std::optional<std::filesystem::path> relative_path(const std::filesystem::path& path,
                                                   const std::filesystem::path& folder);

}  // namespace sound_app::session
