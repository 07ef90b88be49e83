/*
 * Filters paths and media lists for the editor without changing any tab. Each function walks its
 * input once and builds a new list, so the input's order is kept and an empty input gives an empty
 * list. The only output beyond a return value is the list sent through the channel.
 */
#include "editor/documents/dropped_files.h"

#include <algorithm>
#include <optional>

#include "audio/folder_scan.h"
#include "document/display_file_name.h"
#include "prefs/recent_files.h"
#include "ui/services/links.h"

namespace sound_app::editor {
namespace {

constexpr unsigned char kFirstPrintable = 0x20;
constexpr unsigned char kDelete = 0x7f;

bool holds_control_byte(const std::string& path) {
  return std::ranges::any_of(path, [](char c) {
    // Plain char may be signed: the UTF-8 byte 0xC3 would then be -61 and count as below 0x20,
    // which would reject accented names.
    const auto byte = static_cast<unsigned char>(c);
    return byte < kFirstPrintable || byte == kDelete;
  });
}

}  // namespace

void file_urls_to_paths(const base::Sender<OpenPaths>& channel, std::span<const std::string> urls) {
  OpenPaths paths;
  for (const std::string& url : urls) {
    const std::optional<std::string> path = ui::dropped_file_path(url);
    // A control character in a name is never a file the user meant.
    if (path && !holds_control_byte(*path)) paths.emplace_back(*path);
  }
  (void)channel.send(std::move(paths));
}

OpenPaths audio_paths(std::span<const std::filesystem::path> paths) {
  OpenPaths audio;
  for (const std::filesystem::path& path : paths) {
    const std::string name = document::path_file_name(path);
    if (!name.empty() && audio::has_audio_extension(std::filesystem::path(name))) audio.push_back(path);
  }
  return audio;
}

OpenPaths paths_not_open(std::span<const std::filesystem::path> paths, std::span<const document::DocumentTab> tabs,
                         std::size_t count) {
  OpenPaths kept;
  for (const std::filesystem::path& path : paths) {
    // Checked before each path, so a count of 0 gives nothing.
    if (kept.size() >= count) break;
    const bool open = std::ranges::any_of(tabs, [&](const document::DocumentTab& tab) {
      // A tab without a file matches no path.
      return tab.path && ::shell::prefs::same_document_path(*tab.path, path);
    });
    if (!open) kept.push_back(path);
  }
  return kept;
}

std::vector<session::MediaRef> listed_media_refs(const session::SharedList<session::MediaRef>& media,
                                                 std::span<const std::uint64_t> ids) {
  std::vector<session::MediaRef> listed;
  // Looping over the media, not the ids, means an id listed twice gives one copy and an unknown id
  // none.
  for (const session::MediaRef& ref : media) {
    if (std::ranges::find(ids, ref.id) != ids.end()) listed.push_back(ref);
  }
  return listed;
}

}  // namespace sound_app::editor
