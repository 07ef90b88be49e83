#pragma once

// Leftover update folders in the temporary folder: "{prefix}-update-" and 16 hexadecimal
// digits, directories of this user on the temporary folder's device, last modified at least
// 600 s ago. They are removed without ever following a symbolic link: links inside are
// unlinked, and a folder swapped for a link while it is walked is skipped.

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>

namespace shell::update {

inline constexpr std::chrono::seconds kStaleAfter{600};

// Whether `name` is `prefix` followed by exactly 16 of "0"-"9", "a"-"f", "A"-"F".
bool is_update_folder_name(std::string_view name, std::string_view prefix);

// Called with each directory's path just before it is opened (tests swap it there).
using BeforeOpen = std::function<void(const std::filesystem::path&)>;

// One pass over `temp_folder`; every failure is ignored. `file_prefix` is the descriptor's
// update-file prefix ("zorvik-sound").
void remove_stale_update_folders(const std::filesystem::path& temp_folder, std::string_view file_prefix,
                                 std::chrono::system_clock::time_point now, const BeforeOpen& before_open = {});

}  // namespace shell::update
