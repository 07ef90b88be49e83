#pragma once

#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace sound_app::app {

// A fresh, empty folder "sound-selftest-{tag}-{pid}" in `temp_root` (the
// system's temporary folder by default), made 0700 and exclusively. A leftover
// of an earlier run is removed first, but only when it is a real folder (not a
// link) owned by this user; anything else fails "the temporary folder {} is not
// ours" and is left untouched.
[[nodiscard]] std::expected<std::filesystem::path, std::string> selftest_folder(std::string_view tag);
[[nodiscard]] std::expected<std::filesystem::path, std::string> selftest_folder(
    std::string_view tag, const std::filesystem::path& temp_root);

}  // namespace sound_app::app
