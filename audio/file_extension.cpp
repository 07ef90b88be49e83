/*
 * Derives a file's extension in three stages, each built on the one before: cut it from the name,
 * lower its ASCII letters, and drop it as a decoder hint when it is not valid UTF-8.
 */
#include "audio/file_extension.h"

#include <algorithm>

#include "base/utf8_lossy.h"

namespace sound_app::audio {

std::optional<std::string> file_extension(const std::filesystem::path& path) {
  const std::string name = path.filename().native();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    return std::nullopt;
  }
  return name.substr(dot + 1);
}

std::optional<std::string> lower_case_extension(const std::filesystem::path& path) {
  std::optional<std::string> extension = file_extension(path);
  if (extension) {
    std::ranges::transform(*extension, extension->begin(), [](char c) {
      // Plain range tests keep the result independent of the locale.
      return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
  }
  return extension;
}

std::optional<std::string> decoder_hint(const std::filesystem::path& path) {
  std::optional<std::string> extension = lower_case_extension(path);
  // utf8_lossy replaces invalid sequences, so a difference means the bytes were not valid.
  if (extension && base::utf8_lossy(*extension) != *extension) {
    return std::nullopt;
  }
  return extension;
}

}  // namespace sound_app::audio
