// Moving between the two kinds of document: a new track in a session, the mix view (the
// session that holds the sound) and the wave view (a single file).

#include <algorithm>
#include <ranges>

#include "base/fill_placeholders.h"
#include "document/edits/session_edits.h"
#include "editor/actions/edit_frame.h"
#include "editor/editor.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

constexpr std::size_t kNewSessionTracks = 2;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The index of the last tab whose document is (or is not) a session.
std::optional<std::size_t> last_tab_of_kind(const std::vector<document::DocumentTab>& tabs, bool session) {
  // Testing before the decrement lets the unsigned index count down to 0 and stop: three tabs are
  // visited as 2, 1, 0, and an empty list not at all.
  for (std::size_t i = tabs.size(); i-- > 0;) {
    if (tabs[i].is_session() == session) return i;
  }
  return std::nullopt;
}

// A new session without a file, counted as saved until it is edited.
document::DocumentTab untitled_session(std::uint32_t rate) {
  document::Document doc{session::Json::object(), std::nullopt, document::with_default_tracks(rate, kNewSessionTracks)};
  document::DocumentTab tab = document::DocumentTab::new_head(std::move(doc), std::nullopt,
                                                              document::SaveFormat::session(),
                                                              std::string(texts().untitled_session) + ".zsound", {});
  tab.history.saved_at = 0;
  return tab;
}

}  // namespace

void Editor::add_track(EditorContext& cx) {
  edit_active_document(
      *this, EditStep::plain(texts().history_add_track),
      on_session([](session::Session& session, const document::ViewState& view) -> document::EditResult {
        const auto selected = view.selected_track
                                  ? std::ranges::find(session.tracks, *view.selected_track, &session::Track::id)
                                  : session.tracks.end();
        const bool after = selected != session.tracks.end();
        // With three tracks and the second selected this is 1 and `after` is true; with none
        // selected, or one that is gone, it is 3 and `after` is false.
        const auto index = static_cast<std::size_t>(selected - session.tracks.begin());
        const std::string name =
            ui::fill_placeholders(texts().track_name_numbered, {{"n", std::to_string(session.tracks.size() + 1)}});
        const std::optional<std::uint64_t> id =
            document::add_track(session, name, session::TrackKind::Other, after, index);
        if (!id) return std::unexpected(std::string(texts().did_not_work));
        document::ViewState next = view;
        next.selected_track = *id;
        // Keeps the end from lying before the start: 500 to 200 becomes the empty selection 500 to
        // 500.
        next.end = std::max(view.start, view.end);
        return next;
      }),
      cx);
}

void Editor::show_mix_view(EditorContext& cx) {
  const document::DocumentTab* shown = active();
  if (shown && shown->is_session()) return;
  // A session that is already open is used again, the last one in tab order, and the shown file is
  // not added to it.
  if (const std::optional<std::size_t> index = last_tab_of_kind(tabs, true)) {
    activate_tab(*index, cx);
    return;
  }
  const std::uint32_t rate = shown ? shown->sample_rate() : ::shell::prefs::Preferences::current(cx.app()).sample_rate;
  // Only a file with a path and no unsaved edits goes into the new session, because load_files is
  // given just the path and edits held in memory would be left out. Rate and path are taken before
  // open_tab, which changes the tabs that `shown` may point into.
  const std::optional<std::filesystem::path> clean_file =
      shown && shown->path && shown->history.clean() ? shown->path : std::nullopt;
  open_tab(untitled_session(rate), std::nullopt, cx);
  if (clean_file) load_files(*clean_file, 0, true, cx);
}

void Editor::show_wave_view(EditorContext& cx) {
  const document::DocumentTab* shown = active();
  if (!shown || !shown->is_session()) return;
  // A selected clip goes before any open file, and of several the first in the list counts: {9, 4}
  // opens the source of clip 9.
  if (!shown->view.selected_clips.empty()) {
    open_clip_source(shown->view.selected_clips.front(), cx);
    return;
  }
  if (const std::optional<std::size_t> index = last_tab_of_kind(tabs, false)) {
    activate_tab(*index, cx);
    return;
  }
  notify_info(std::string(texts().no_single_file));
}

}  // namespace sound_app::editor
