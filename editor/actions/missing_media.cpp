// Finding a session's missing media again: a background search of the likely folders by the
// files' contents, else the user's choice of one file, and re-pointing the media at what holds
// the recorded audio as one step.

#include <algorithm>
#include <string>
#include <vector>

#include "editor/actions/edit_frame.h"
#include "editor/documents/dropped_files.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The session file's folder, when the tab has a file, then the first missing file's old folder.
std::vector<std::filesystem::path> search_places(const document::DocumentTab& tab, const session::MediaRef& first) {
  std::vector<std::filesystem::path> places;
  if (tab.path && tab.path->has_parent_path()) places.push_back(tab.path->parent_path());
  if (first.path.has_parent_path()) places.push_back(first.path.parent_path());
  return places;
}

// Runs on a worker: each media's file by its contents, in media order.
std::vector<FoundFile> search(const std::vector<session::MediaRef>& missing,
                              const std::vector<std::filesystem::path>& places) {
  std::vector<FoundFile> found;
  for (const session::MediaRef& media : missing) {
    if (std::optional<std::filesystem::path> path = media.search_folder(places)) found.push_back({media.id, *path});
  }
  return found;
}

ui::OpenPanelOptions one_file() {
  return ui::OpenPanelOptions{.files = true, .folders = false, .multiple = false, .folder = {}, .button_text = {}};
}

// Re-points one media entry when the candidate holds its audio; false when it does not.
bool repoint(session::MediaRef& media, const std::filesystem::path& candidate,
             const std::optional<std::filesystem::path>& folder) {
  const auto fingerprint = session::Fingerprint::of_file(candidate);
  if (!fingerprint || !fingerprint->same_contents(media.fingerprint)) return false;
  media.path = candidate;
  media.relative = folder ? session::relative_path(candidate, *folder) : std::nullopt;
  media.fingerprint = *fingerprint;
  return true;
}

}  // namespace

void Editor::find_missing_files(EditorContext& cx) {
  const document::DocumentTab* tab = active();
  const session::Session* session = tab ? tab->session() : nullptr;
  if (!session) return;
  std::vector<session::MediaRef> missing = listed_media_refs(session->media, tab->missing_media);
  if (missing.empty()) return;
  std::vector<std::filesystem::path> places = search_places(*tab, missing.front());
  in_background(
      cx, [missing = std::move(missing), places = std::move(places)] { return search(missing, places); },
      [tab_id = tab->id](Editor& e, EditorContext& c, std::vector<FoundFile> found) {
        e.on_found_files(tab_id, std::move(found), c);
      });
}

void Editor::on_found_files(std::uint32_t tab_id, std::vector<FoundFile> found, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  if (!tab || tab->id != tab_id) return;
  if (!found.empty()) {
    apply_found_files(std::move(found), cx);
    return;
  }
  const session::Session* session = tab->session();
  const std::vector<session::MediaRef> missing =
      session ? listed_media_refs(session->media, tab->missing_media) : std::vector<session::MediaRef>{};
  if (missing.empty()) return;
  ask_open_panel(cx, window, one_file(),
                 [tab_id, media_id = missing.front().id](Editor& e, EditorContext& c,
                                                         std::optional<std::vector<std::filesystem::path>> paths) {
                   const document::DocumentTab* asked = e.active();
                   if (!paths || paths->empty() || !asked || asked->id != tab_id) return;
                   e.apply_found_files({{media_id, paths->front()}}, c);
                 });
}

void Editor::apply_found_files(std::vector<FoundFile> found, EditorContext& cx) {
  document::DocumentTab* tab = active();
  if (!tab) return;
  const std::optional<std::filesystem::path> folder =
      tab->path && tab->path->has_parent_path() ? std::optional(tab->path->parent_path()) : std::nullopt;
  // Every handed id leaves the missing list, accepted or not, before the change hook loads what
  // is neither cached nor missing; a file that still fails goes back on the list.
  if (tab->is_session()) {
    std::erase_if(tab->missing_media, [&](std::uint64_t id) {
      return std::ranges::find(found, id, &FoundFile::media_id) != found.end();
    });
  }
  bool refused = false;
  edit_active_document(*this, EditStep::plain(texts().history_find_files),
                       on_session([&](session::Session& session, const document::ViewState& view) {
                         for (std::size_t i = 0; i < session.media.size(); ++i) {
                           const auto pair = std::ranges::find(found, session.media[i].id, &FoundFile::media_id);
                           if (pair == found.end()) continue;
                           session::MediaRef candidate = session.media[i];
                           if (repoint(candidate, pair->path, folder)) {
                             session.media.edit(i) = std::move(candidate);
                           } else {
                             refused = true;
                           }
                         }
                         return document::EditResult(view);
                       }),
                       cx);
  if (refused) notify_error(std::string(texts().media_wrong_audio));
}

}  // namespace sound_app::editor
