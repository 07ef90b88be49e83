// Files dropped on the editor window: audio goes into the session on screen, under the
// pointer; anything else opens as a document of its own or is refused with a notice.

#include <string>
#include <vector>

#include "editor/area/area_helpers.h"
#include "editor/area/tracks_geometry.h"
#include "editor/documents/dropped_files.h"
#include "editor/documents/opening.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

// The session row under the window's last pointer position; none before the area's first
// layout or away from the rows.
std::optional<std::size_t> row_under_pointer(const Editor& editor, const document::DocumentTab& tab,
                                             const session::Session& session) {
  if (!editor.area_bounds->has_value() || !editor.last_pointer) return std::nullopt;
  const float content_y = editor.last_pointer->y - (*editor.area_bounds)->top() - kTracksRulerHeight + tab.track_scroll;
  return track_row_at(session.tracks, tab.automation_lanes, content_y);
}

}  // namespace

void Editor::on_files_dropped(std::vector<std::filesystem::path> paths, EditorContext& cx) {
  const OpenPaths audio = audio_paths(paths);
  const document::DocumentTab* tab = active();
  if (const session::Session* session = tab ? tab->session() : nullptr; session && !audio.empty()) {
    const std::optional<std::size_t> row = row_under_pointer(*this, *tab, *session);
    for (const std::filesystem::path& path : audio) load_files(path, row, false, cx);
    return;
  }
  for (const std::filesystem::path& path : paths) {
    if (open_kind(path) == OpenKind::Refused) {
      notify_error(std::string(l10n::texts<l10n::EditorTexts>().file_kind_unsupported));
    } else {
      open_path(path, std::nullopt, cx);
    }
  }
}

}  // namespace sound_app::editor
