// Opening the file a session clip plays as a document of its own.

#include <algorithm>

#include "document/edits/session_edits.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

// Where the clip's media file is now: found where it was recorded, or changed there since.
std::optional<std::filesystem::path> clip_source_path(const document::DocumentTab& tab, std::uint64_t clip_id) {
  const session::Session* session = tab.session();
  if (!session) return std::nullopt;
  const auto place = document::find_clip(session->tracks, clip_id);
  if (!place) return std::nullopt;
  const std::uint64_t media_id = session->tracks[place->track].clips[place->clip].media;
  const auto media = std::ranges::find(session->media, media_id, &session::MediaRef::id);
  if (media == session->media.end()) return std::nullopt;
  const std::optional<std::filesystem::path> folder =
      tab.path ? std::optional(tab.path->parent_path()) : std::nullopt;
  const session::MediaLocation location = media->locate(folder);
  if (const auto* found = std::get_if<session::MediaFound>(&location)) return found->path;
  if (const auto* changed = std::get_if<session::MediaChanged>(&location)) return changed->path;
  return std::nullopt;
}

}  // namespace

void Editor::open_clip_source(std::uint64_t clip_id, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  const std::optional<std::filesystem::path> path = tab ? clip_source_path(*tab, clip_id) : std::nullopt;
  if (!path) {
    notify_error(std::string(l10n::texts<l10n::EditorTexts>().file_missing));
    return;
  }
  open_path(*path, std::nullopt, cx);
}

}  // namespace sound_app::editor
