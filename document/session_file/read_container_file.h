#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string_view>

#include "document/session_file/entry_name.h"
#include "document/session_file/project_file_error.h"
#include "document/session_file/verify_container.h"

namespace sound_app::document {

// Limits of every reader of a session file, on the sizes the archive declares.
struct ContainerLimits {
  static constexpr std::uint64_t kEntries = 200'000;
  static constexpr std::uint64_t kMimetype = 128;
  static constexpr std::uint64_t kManifest = 16 * 1024 * 1024;
  static constexpr std::uint64_t kDocument = 256 * 1024 * 1024;
  static constexpr std::uint64_t kThumbnail = 16 * 1024 * 1024;
  static constexpr std::uint64_t kPart = 256 * 1024 * 1024;
  static constexpr std::uint64_t kChunk = std::uint64_t{2} * 1024 * 1024 * 1024;
  static constexpr std::uint64_t kOther = 64 * 1024 * 1024;
  static constexpr std::uint64_t kRatioTestedAbove = 1024 * 1024;
  static constexpr std::uint64_t kRatio = 1000;
  static constexpr std::uint64_t kTotal = std::uint64_t{4} * 1024 * 1024 * 1024;
};

// The limits on one entry's declared sizes, in order: its kind's size limit
// ("{} unpacks to {} bytes"), the packing ratio above 1 MiB ("{} is packed {} to
// 1"), and the running sum `total`, which saturates ("{} bytes unpacked").
[[nodiscard]] std::expected<void, ProjectFileError> check_entry_limits(std::string_view name,
                                                                       const ContainerEntry& kind,
                                                                       std::uint64_t size,
                                                                       std::uint64_t compressed_size,
                                                                       std::uint64_t& total);

// Reads a session file's entries into memory under the limits, each entry's
// memory reserved at its declared size before its data is read, and verifies
// them with the type marker required. Nothing is written or extracted.
[[nodiscard]] std::expected<VerifiedContainer, ProjectFileError> read_container_file(
    const std::filesystem::path& path);

}  // namespace sound_app::document
