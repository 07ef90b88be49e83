/*
 * Compares the text after the last dot of a file name with the fixed table of extensions, without
 * touching the disk; the yes-or-no check is the same lookup with its result reduced to a bool.
 */
#include "audio/opening/openable_types.h"

#include <algorithm>
#include <string>

#include "base/utf8_lossy.h"

namespace sound_app::audio {

namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  // Folds A to Z alone, so the result doesn't depend on the locale. The size test in the return
  // below must come first, because std::equal is given no end for `b`.
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::vector<std::string_view> openable_extensions() {
  return {kOpenableExtensions.begin(), kOpenableExtensions.end()};
}

std::optional<std::string_view> openable_extension(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") {
    return std::nullopt;
  }
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    return std::nullopt;
  }
  // "take.1.WAV" gives "WAV"; "take." gives an empty text, which equals no table entry.
  const std::string_view extension = std::string_view(name).substr(dot + 1);
  if (!base::is_valid_utf8(extension)) {
    return std::nullopt;
  }
  const auto known = std::ranges::find_if(
      kOpenableExtensions, [&](std::string_view openable) { return equal_ignoring_ascii_case(extension, openable); });
  if (known == kOpenableExtensions.end()) {
    return std::nullopt;
  }
  // Returns the table's entry and not `extension`, which points into the local `name` and would
  // dangle.
  return *known;
}

bool can_open_path(const std::filesystem::path& path) { return openable_extension(path).has_value(); }

}  // namespace sound_app::audio
