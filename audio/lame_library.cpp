/*
 * Finds a LAME library file on disk without opening it. find_lame_library turns the path of the
 * running program into an ordered folder list, and find_lame_library_in tries each name in each
 * folder through loadable_library, returning the first that passes its checks. A candidate that
 * fails is skipped, so a later folder can still supply the library.
 */
#include "audio/lame_library.h"

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string_view>
#include <system_error>

namespace sound_app::audio {
namespace {

#ifdef __APPLE__
constexpr std::array<std::string_view, 2> kLibraryNames = {"libmp3lame.0.dylib",
                                                           "libmp3lame.dylib"};
#else
constexpr std::array<std::string_view, 2> kLibraryNames = {"libmp3lame.so.0", "libmp3lame.so"};
#endif

std::optional<std::filesystem::path> executable_path() {
  std::error_code error;
  // When the link cannot be read the result is empty, and lame_search_folders then leaves out the
  // folders that depend on the program's path.
  std::filesystem::path path = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error || path.empty()) {
    return std::nullopt;
  }
  return path;
}

// Code is loaded only from files and folders that nobody but root or this user
// can change.
bool safe_to_load_from(const std::filesystem::path& path) {
  struct stat info {};
  // stat follows links, and a path it cannot read counts as refused.
  if (::stat(path.c_str(), &info) != 0) {
    return false;
  }
  // Either write bit is enough to refuse: mode 0775 fails on the group bit, while 0755 passes this
  // test.
  const bool writable_by_others = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
  const bool trusted_owner = info.st_uid == 0 || info.st_uid == ::geteuid();
  return !writable_by_others && trusted_owner;
}

std::optional<std::filesystem::path> loadable_library(const std::filesystem::path& folder,
                                                      std::string_view name) {
  std::error_code error;
  const std::filesystem::path candidate = folder / name;
  if (!std::filesystem::is_regular_file(candidate, error)) {
    return std::nullopt;
  }
  const std::filesystem::path resolved = std::filesystem::canonical(candidate, error);
  if (error) {
    return std::nullopt;
  }
  const std::filesystem::path resolved_folder = std::filesystem::canonical(folder, error);
  // When the candidate is a link, the resolved file may lie in another folder than the one
  // searched, so both folders are checked along with the file.
  if (error || !safe_to_load_from(resolved) || !safe_to_load_from(resolved.parent_path()) ||
      !safe_to_load_from(resolved_folder)) {
    return std::nullopt;
  }
  return resolved;
}

}  // namespace

std::vector<std::filesystem::path> lame_search_folders(
    const std::optional<std::filesystem::path>& executable) {
  std::vector<std::filesystem::path> folders;
  if (executable && executable->has_parent_path()) {
    const std::filesystem::path folder = executable->parent_path();
    folders.push_back(folder);
    folders.push_back(folder / "../Frameworks");
    folders.push_back(folder / "codecs");
  }
  folders.emplace_back("/opt/homebrew/lib");
  folders.emplace_back("/usr/local/lib");
#ifndef __APPLE__
  constexpr std::string_view kArchitecture = ORV_LIBRARY_ARCHITECTURE;
  // An empty name would give /usr/lib/ itself, which is added below anyway.
  if (!kArchitecture.empty()) {
    folders.push_back(std::filesystem::path("/usr/lib") / kArchitecture);
  }
  folders.emplace_back("/usr/lib");
#endif
  return folders;
}

std::optional<std::filesystem::path> find_lame_library_in(
    std::span<const std::filesystem::path> folders) {
  for (const std::filesystem::path& folder : folders) {
    for (std::string_view name : kLibraryNames) {
      if (std::optional<std::filesystem::path> library = loadable_library(folder, name)) {
        return library;
      }
    }
  }
  return std::nullopt;
}

std::optional<std::filesystem::path> find_lame_library() {
  return find_lame_library_in(lame_search_folders(executable_path()));
}

}  // namespace sound_app::audio
