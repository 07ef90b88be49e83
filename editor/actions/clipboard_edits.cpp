// The editor's own clipboard of samples and the edits beside it: copy, paste and paste over on
// a single file, delete on a file or a session, and split at the playhead in a session.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/edits/file_edits.h"
#include "document/edits/session_edits.h"
#include "editor/actions/edit_frame.h"
#include "editor/editor.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The clips to split at `at`: the selected ones, else those strictly across it on the selected
// track (every track without one), in track and clip order.
std::vector<std::uint64_t> clips_to_split(const session::Session& session, const document::ViewState& view,
                                          std::uint64_t at) {
  // Selected clips are passed on without a test against `at`; split later skips those for which
  // split_clip returns no new id.
  if (!view.selected_clips.empty()) return view.selected_clips;
  std::vector<std::uint64_t> ids;
  for (const session::Track& track : session.tracks) {
    if (view.selected_track && track.id != *view.selected_track) continue;
    for (const session::Clip& clip : track.clips) {
      // Strict on both sides, so neither half would be empty: a clip from 100 to 200 qualifies at
      // 101 to 199.
      if (clip.start < at && at < clip_end(clip)) ids.push_back(clip.id);
    }
  }
  return ids;
}

}  // namespace

void Editor::copy(EditorContext&) {
  const document::DocumentTab* tab = active();
  const document::SoundFile* file = tab ? tab->sound_file() : nullptr;
  if (!file || tab->view.selection_empty()) return;
  const std::uint64_t length = file->audio->frames();
  // Both ends are clamped in case the selection reaches past the audio: 40000 to 50000 in a file
  // of 48000 frames copies 40000 to 48000.
  const std::uint64_t start = std::min(tab->view.start, length);
  const std::uint64_t end = std::min(tab->view.end, length);
  // A new buffer replaces the pointer and the old samples are not changed, so a paste that still
  // holds the earlier buffer is unaffected.
  clipboard = std::make_shared<const dsp::AudioBuffer>(file->audio->slice(start, end));
  notify_info(std::string(texts().copied));
}

void Editor::paste(bool mix, EditorContext& cx) {
  if (!clipboard) {
    notify_info(std::string(texts().nothing_copied));
    return;
  }
  const document::DocumentTab* tab = active();
  if (!tab || !tab->sound_file()) return;
  // The lambda holds its own share of the buffer, so the samples stay alive even if the clipboard
  // is replaced. It dereferences that pointer, which is why an empty clipboard is turned away
  // above.
  edit_active_document(*this, EditStep::plain(mix ? texts().history_paste_over : texts().history_paste),
                       on_sound_file([audio = clipboard, mix](document::SoundFile& file, const document::ViewState& view) {
                         return document::insert_audio(file, view.start, view.end, *audio, mix);
                       }),
                       cx);
}

// A file loses its selected range, a session its selected clips; with nothing selected, neither
// branch starts an edit.
void Editor::delete_selection(EditorContext& cx) {
  const document::DocumentTab* tab = active();
  if (!tab) return;
  if (!tab->is_session()) {
    if (tab->view.selection_empty()) return;
    // The lesson steps are marked only when the edit was recorded.
    if (edit_active_document(*this, EditStep::plain(texts().history_delete), on_sound_file(document::delete_range),
                             cx) == EditOutcome::Recorded &&
        services.shell) {
      services.shell->mark_lesson_step("cut");
      services.shell->mark_lesson_step("trim");
    }
    return;
  }
  if (tab->view.selected_clips.empty()) return;
  // Read before the edit and captured by value, so the operation itself needs no access to the
  // app.
  const bool ripple = ::shell::prefs::Preferences::current(cx.app()).ripple;
  edit_active_document(*this, EditStep::plain(texts().history_delete_clip),
                       on_session([ripple](session::Session& session, const document::ViewState& view) {
                         document::remove_clips(session, view.selected_clips, ripple);
                         document::ViewState after = view;
                         // The removed clips must not stay selected, as their ids no longer name a
                         // clip.
                         after.selected_clips.clear();
                         return document::EditResult(std::move(after));
                       }),
                       cx);
}

void Editor::split(EditorContext& cx) {
  const document::DocumentTab* tab = active();
  if (!tab || !tab->session()) return;
  const std::uint64_t at = play.play_position;
  // Chosen before the edit as a list of ids, because splitting changes the clip lists that were
  // walked to find them. The lambda borrows the list by reference, so the edit has to run within
  // this call.
  const std::vector<std::uint64_t> chosen = clips_to_split(*tab->session(), tab->view, at);
  if (chosen.empty()) {
    notify_info(std::string(texts().nothing_to_split));
    return;
  }
  edit_active_document(*this, EditStep::plain(texts().history_split),
                       on_session([&chosen, at](session::Session& session, const document::ViewState& view) {
                         document::ViewState after = view;
                         after.selected_clips.clear();
                         for (const std::uint64_t id : chosen) {
                           if (const std::optional<std::uint64_t> right = document::split_clip(session, id, at)) {
                             // Only a clip that was really split adds its right part, so the
                             // selection afterwards holds just the new clips.
                             after.selected_clips.push_back(*right);
                           }
                         }
                         return document::EditResult(std::move(after));
                       }),
                       cx);
}

}  // namespace sound_app::editor
