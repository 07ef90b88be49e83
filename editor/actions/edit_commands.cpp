// The commands that are nothing but the edit frame around one operation of a single file: cut,
// keep only the selection, make silent and insert one second of silence.

#include <algorithm>
#include <memory>
#include <utility>

#include "document/edits/file_edits.h"
#include "dsp/audio_buffer.h"
#include "dsp/offline/buffer_remix.h"
#include "editor/actions/edit_frame.h"
#include "editor/editor.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;
using document::EditResult;
using document::SoundFile;
using document::ViewState;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The active single file with a selection to work on; none otherwise.
const DocumentTab* file_with_selection(Editor& editor) {
  // A null result covers three cases alike: no document, a session, or an empty selection.
  const DocumentTab* tab = editor.active();
  if (!tab || tab->is_session() || tab->view.selection_empty()) return nullptr;
  return tab;
}

void mark_lesson_step(Editor& editor, std::string_view step) {
  if (editor.services.shell) editor.services.shell->mark_lesson_step(step);
}

// One second is as many frames as the sample rate. At 48000 Hz with the view starting at frame
// 96000, silence fills 96000 to 144000, markers are shifted by 48000 and the returned view covers
// the new second.
EditResult insert_second_of_silence(SoundFile& file, const ViewState& view) {
  const std::uint32_t rate = file.audio->sample_rate;
  // A start past the end is pulled back to the end, so the silence is then appended.
  const std::uint64_t position = std::min(view.start, file.audio->frames());
  // Earlier steps, playback and the journal may hold the samples: the new ones go beside them.
  file.audio = std::make_shared<dsp::AudioBuffer>(dsp::with_silence(*file.audio, position, rate));
  document::shift_markers(file, position, position, rate);
  return document::plain_view(position, position + rate);
}

}  // namespace

void Editor::cut(EditorContext& cx) {
  const DocumentTab* tab = active();
  if (tab && tab->is_session()) {
    // A session is cut by running the copy and delete operations in turn, reached through the
    // operations object and not by calling the editor's own methods.
    operations->copy(*this, cx);
    operations->delete_selection(*this, cx);
    return;
  }
  // Reassigns tab: null here means no document or an empty selection, since sessions have already
  // returned.
  if (!(tab = file_with_selection(*this))) return;
  const dsp::AudioBuffer& audio = *tab->sound_file()->audio;
  const std::uint64_t length = audio.frames();
  // The samples are taken before the edit removes them, but reach the clipboard only after a
  // recorded outcome. A cut that is not recorded leaves the earlier clipboard in place.
  auto taken = std::make_shared<const dsp::AudioBuffer>(
      audio.slice(std::min(tab->view.start, length), std::min(tab->view.end, length)));
  const EditOutcome outcome = edit_active_document(*this, EditStep::plain(texts().history_cut),
                                                   on_sound_file(document::delete_range), cx);
  if (outcome != EditOutcome::Recorded) return;
  clipboard = std::move(taken);
  mark_lesson_step(*this, "cut");
}

void Editor::crop(EditorContext& cx) {
  if (!file_with_selection(*this)) return;
  const EditOutcome outcome =
      edit_active_document(*this, EditStep::plain(texts().task_step_crop),
                           on_sound_file([](SoundFile& file, const ViewState& view) -> EditResult {
                             return document::crop(file, view);
                           }),
                           cx);
  // Anything but a recorded edit leaves the lesson where it was.
  if (outcome != EditOutcome::Recorded) return;
  mark_lesson_step(*this, "crop");
  mark_lesson_step(*this, "trim");
}

void Editor::silence(EditorContext& cx) {
  if (!file_with_selection(*this)) return;
  edit_active_document(*this, EditStep::plain(texts().history_make_silent),
                       on_sound_file([](SoundFile& file, const ViewState& view) -> EditResult {
                         return document::silence_range(file, view);
                       }),
                       cx);
}

// Needs no selection, unlike crop and silence: only the view's start counts, and a selected range
// is not replaced.
void Editor::insert_silence(EditorContext& cx) {
  const DocumentTab* tab = active();
  if (!tab || tab->is_session()) return;
  edit_active_document(*this, EditStep::plain(texts().history_insert_silence), on_sound_file(insert_second_of_silence),
                       cx);
}

}  // namespace sound_app::editor
