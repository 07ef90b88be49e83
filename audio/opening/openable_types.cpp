#include "audio/opening/openable_types.h"

#include <algorithm>
#include <string>

#include "base/utf8_lossy.h"
#include "texts/lookup.h"

namespace sound_app::audio {

namespace {

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
  const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

std::vector<std::string_view> openable_extensions() {
  return {kOpenableExtensions.begin(), kOpenableExtensions.end()};
}

bool can_open_path(const std::filesystem::path& path) {
  const std::string name = path.filename().string();
  if (name.empty() || name == "." || name == "..") {
    return false;
  }
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0) {
    return false;
  }
  const std::string_view extension = std::string_view(name).substr(dot + 1);
  if (!base::is_valid_utf8(extension)) {
    return false;
  }
  return std::any_of(kOpenableExtensions.begin(), kOpenableExtensions.end(),
                     [&](std::string_view known) { return equal_ignoring_ascii_case(extension, known); });
}

void open_accepted_paths(std::span<const std::filesystem::path> paths,
                         const std::function<void(std::vector<std::filesystem::path>)>& open,
                         const std::function<void(std::string_view)>& notice) {
  std::vector<std::filesystem::path> kept;
  std::copy_if(paths.begin(), paths.end(), std::back_inserter(kept), can_open_path);
  if (kept.empty()) {
    notice(l10n::texts<l10n::StartTexts>().cannot_open_kind);
    return;
  }
  open(std::move(kept));
}

}  // namespace sound_app::audio
