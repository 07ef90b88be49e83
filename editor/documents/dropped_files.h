#pragma once

// Outside input turned into the editor's paths: the files the system asks the application to
// open, the audio files among dropped paths, the recent paths that no tab has open, and the
// media of a session named by a list of ids.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "base/channel.h"
#include "document/history/document_tab.h"
#include "session/media_ref.h"
#include "session/shared_list.h"

namespace sound_app::editor {

using OpenPaths = std::vector<std::filesystem::path>;

// Sends the local paths of the "file:" URLs as one list, in their order: other schemes and
// hosts, relative paths and paths holding a control character are left out. Nothing happens
// when the receiver is gone.
void file_urls_to_paths(const base::Sender<OpenPaths>& channel, std::span<const std::string> urls);

// The paths whose file name ends in one of the audio extensions, whatever their case; a hidden
// file such as ".wav" has no extension.
OpenPaths audio_paths(std::span<const std::filesystem::path> paths);

// Up to `count` of the paths, in order, that no open tab has as its file; "." components and
// repeated or trailing separators do not tell paths apart.
OpenPaths paths_not_open(std::span<const std::filesystem::path> paths, std::span<const document::DocumentTab> tabs,
                         std::size_t count);

// Copies of the media whose id is listed, in the session's order.
std::vector<session::MediaRef> listed_media_refs(const session::SharedList<session::MediaRef>& media,
                                                 std::span<const std::uint64_t> ids);

}  // namespace sound_app::editor
