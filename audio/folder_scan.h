#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <vector>

namespace sound_app::audio {

// Deepest folder level below the chosen folder that a scan reads.
inline constexpr unsigned kMaxScanDepth = 8;
// Most files that one scan collects.
inline constexpr std::size_t kMaxScannedFiles = 5000;

// True when the path's extension, lower-cased, is one of the audio file
// extensions that a folder scan collects.
bool has_audio_extension(const std::filesystem::path& path);

// Appends the audio files in `folder` and below it to `files`: entries in byte
// order of their names, subfolders entered where they sort (depth first), names
// beginning with a dot and symbolic links passed over. `depth` is the folder's
// level below the chosen folder. What cannot be read is passed over.
void scan_folder(const std::filesystem::path& folder, unsigned depth,
                 std::vector<std::filesystem::path>& files);

// The lazy sequence over given paths in which every folder stands for the
// audio files that scan_folder finds in it and every other existing path for
// itself. Paths that cannot be read are dropped.
struct InputFileWalk {
  explicit InputFileWalk(std::vector<std::filesystem::path> given_paths)
      : given(std::move(given_paths)) {}

  std::vector<std::filesystem::path> given;
  std::size_t next_given = 0;
  std::vector<std::filesystem::path> folder_files;
  std::size_t next_folder_file = 0;
};
std::optional<std::filesystem::path> collect_input_files_next(InputFileWalk& walk);

// The lazy sequence over given paths that keeps those naming regular files or
// folders, symbolic links followed: a folder goes on to be refused with a message
// of its own, rather than nothing happening.
struct PathClassifier {
  explicit PathClassifier(std::vector<std::filesystem::path> given_paths)
      : given(std::move(given_paths)) {}

  std::vector<std::filesystem::path> given;
  std::size_t next_given = 0;
};
std::optional<std::filesystem::path> classify_paths_next(PathClassifier& classifier);

}  // namespace sound_app::audio
