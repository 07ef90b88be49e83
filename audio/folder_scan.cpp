/*
 * Collects audio files from folders and steps through given paths one call at a time. scan_folder
 * recurses over the sorted entries of a folder and appends to one shared vector, whose size is
 * also the count tested against the file limit. collect_input_files_next keeps its place in the
 * walk and scans the next folder only once the files of the previous one are used up. Filesystem
 * errors are taken as error codes, so an unreadable path is passed over instead of throwing.
 */
#include "audio/folder_scan.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <system_error>

#include "audio/file_extension.h"

namespace sound_app::audio {
namespace {

constexpr std::array<std::string_view, 17> kAudioExtensions = {
    "wav",  "aif",  "caf",  "mp3",  "ogg",  "m4a",  "aac",  "mp4",  "mov",
    "m4v",  "mka",  "wave", "aiff", "aifc", "flac", "opus", "webm"};

std::vector<std::filesystem::path> sorted_entries(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> entries;
  std::error_code error;
  std::filesystem::directory_iterator it(folder, error);
  if (error) {
    return entries;
  }
  // On failure increment sets the iterator to the end, so the entries read until then are still
  // returned.
  for (const std::filesystem::directory_iterator end; it != end; it.increment(error)) {
    entries.push_back(it->path());
  }
  // Every entry has the same parent, so byte order of the names is path order.
  std::ranges::sort(entries, [](const std::filesystem::path& a, const std::filesystem::path& b) {
    return a.filename().native() < b.filename().native();
  });
  return entries;
}

}  // namespace

bool has_audio_extension(const std::filesystem::path& path) {
  const std::optional<std::string> extension = lower_case_extension(path);
  return extension && std::ranges::find(kAudioExtensions, *extension) != kAudioExtensions.end();
}

void scan_folder(const std::filesystem::path& folder, unsigned depth,
                 std::vector<std::filesystem::path>& files) {
  if (depth > kMaxScanDepth || files.size() >= kMaxScannedFiles) {
    return;
  }
  for (const std::filesystem::path& entry : sorted_entries(folder)) {
    if (files.size() >= kMaxScannedFiles) {
      return;
    }
    if (entry.filename().native().starts_with('.')) {
      continue;
    }
    std::error_code error;
    // symlink_status looks at the link itself. This must come before the is_directory test, which
    // follows links and could send the scan round a link to a parent folder.
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(entry, error))) {
      continue;
    }
    if (std::filesystem::is_directory(std::filesystem::status(entry, error))) {
      scan_folder(entry, depth + 1, files);
      continue;
    }
    if (has_audio_extension(entry)) {
      files.push_back(entry);
    }
  }
}

std::optional<std::filesystem::path> collect_input_files_next(InputFileWalk& walk) {
  while (true) {
    if (walk.next_folder_file < walk.folder_files.size()) {
      return std::move(walk.folder_files[walk.next_folder_file++]);
    }
    if (walk.next_given >= walk.given.size()) {
      return std::nullopt;
    }
    const std::filesystem::path& path = walk.given[walk.next_given++];
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (error || !std::filesystem::exists(status)) {
      continue;
    }
    // A file given directly is returned whatever its extension; only scanned folders are filtered.
    if (!std::filesystem::is_directory(status)) {
      return path;
    }
    // scan_folder appends and counts what is already there, so the list is emptied to give this
    // folder the full limit. A folder without audio files just lets the loop go on to the next
    // path.
    walk.folder_files.clear();
    walk.next_folder_file = 0;
    scan_folder(path, 0, walk.folder_files);
  }
}

std::optional<std::filesystem::path> classify_paths_next(PathClassifier& classifier) {
  while (classifier.next_given < classifier.given.size()) {
    const std::filesystem::path& path = classifier.given[classifier.next_given++];
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (std::filesystem::is_regular_file(status) || std::filesystem::is_directory(status)) return path;
  }
  return std::nullopt;
}

}  // namespace sound_app::audio
