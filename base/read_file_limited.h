#pragma once

#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include "base/io_error.h"

namespace base {

// A file that is too large for its reader, with the reason as text.
struct FileLimitError {
  std::string text;
  bool operator==(const FileLimitError&) const = default;
};

using ReadLimitedError = std::variant<IoError, FileLimitError>;

// Reads a whole file of at most `limit` bytes. Never reads more than limit + 1
// bytes, so a file that keeps growing cannot make the read go on without end.
// Limit texts: "{path} is {size} bytes", "does not fit in memory",
// "{path} grew while read".
[[nodiscard]] std::expected<std::vector<std::uint8_t>, ReadLimitedError> read_file_limited(
    const std::filesystem::path& path, std::uint64_t limit);

}  // namespace base
