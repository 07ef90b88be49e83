// The track menu's edits of a session: a copy of a track right after it, with clips of its own,
// and the removal of a track with the media no clip uses any more. One step each.

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "document/edits/session_edits.h"
#include "editor/actions/edit_frame.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The active tab's session edit; a single file is left as it is, so that nothing is recorded.
void edit_active_session(Editor& editor, std::string_view label, const SessionEdit& edit, EditorContext& cx) {
  const document::DocumentTab* tab = editor.active();
  if (!tab || !tab->is_session()) return;
  edit_active_document(editor, EditStep::plain(label), on_session(edit), cx);
}

// The track at `index` with a fresh id, unarmed, named "{name} copy", holding copies of its
// clips under fresh ids in clip order.
std::expected<session::Track, std::string> track_copy(session::Session& session, std::size_t index) {
  session::Track copy = session.tracks[index].clone();
  auto id = session.take_next_id();
  if (!id) return std::unexpected(id.error().message());
  copy.id = *id;
  copy.name += " " + std::string(texts().copy_name_suffix);
  copy.armed = false;
  std::vector<session::Clip> clips;
  clips.reserve(copy.clips.size());
  for (const session::Clip& clip : copy.clips) {
    auto clip_id = session.take_next_id();
    if (!clip_id) return std::unexpected(clip_id.error().message());
    clips.push_back(clip);
    clips.back().id = *clip_id;
  }
  copy.clips = session::SharedList<session::Clip>(std::move(clips));
  return copy;
}

}  // namespace

void Editor::duplicate_track(std::uint64_t track_id, EditorContext& cx) {
  edit_active_session(*this, texts().history_duplicate_track,
                      [track_id](session::Session& s, const document::ViewState& view) -> document::EditResult {
                        const auto source = std::ranges::find(s.tracks, track_id, &session::Track::id);
                        if (source == s.tracks.end()) return view;
                        const auto index = static_cast<std::size_t>(source - s.tracks.begin());
                        auto copy = track_copy(s, index);
                        if (!copy) return std::unexpected(std::move(copy.error()));
                        document::ViewState after = view;
                        after.selected_track = copy->id;
                        document::insert_track_at(s.tracks, index + 1, std::move(*copy));
                        return after;
                      },
                      cx);
}

void Editor::delete_track(std::uint64_t track_id, EditorContext& cx) {
  edit_active_session(*this, texts().history_delete_track,
                      [track_id](session::Session& s, const document::ViewState& view) -> document::EditResult {
                        for (std::size_t i = s.tracks.size(); i-- > 0;) {
                          if (s.tracks[i].id == track_id) s.tracks.erase(i);
                        }
                        document::prune_unused_media(s);
                        document::ViewState after = view;
                        after.selected_track.reset();
                        after.selected_clips.clear();
                        return after;
                      },
                      cx);
}

}  // namespace sound_app::editor
