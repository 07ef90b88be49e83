// The generate sheet's answer: the sound made at the active file's rate and channel count and
// put in place of its selection as one step. Long sounds are made in the background.

#include <algorithm>
#include <cstdint>
#include <expected>
#include <new>
#include <string>
#include <utility>

#include "base/log.h"
#include "document/edits/file_edits.h"
#include "document/history/reopen_check.h"
#include "editor/actions/edit_frame.h"
#include "editor/actions/signal_generator.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

// Sounds of more samples than this are made off the main thread.
constexpr std::uint64_t kForegroundSamples = std::uint64_t{1} << 24;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// Where the sound goes: the tab, the document revision it was asked for and its selection.
struct InsertPoint {
  std::uint32_t tab_id = 0;
  std::uint64_t revision = 0;
  std::uint64_t start = 0;
  std::uint64_t end = 0;
};

// The sound, or why it was not made; a failed allocation is the user's "That did not work.".
using Made = std::expected<dsp::AudioBuffer, std::string>;

Made make_signal(const sheets::GenerateRequest& request, std::uint32_t rate, std::size_t channels) {
  try {
    auto made = generate_signal(request, rate, channels);
    if (!made) return std::unexpected(made.error().message());
    return std::move(*made);
  } catch (const std::bad_alloc&) {
    return std::unexpected(std::string(texts().did_not_work));
  }
}

void mark_generate_lesson(Editor& editor) {
  if (editor.services.shell) editor.services.shell->mark_lesson_step("generate");
}

// Puts the sound in place of the recorded selection of its tab, unless the tab changed since.
void insert_made(Editor& editor, const InsertPoint& at, Made made, EditorContext& cx) {
  document::DocumentTab* tab = editor.find_tab(at.tab_id);
  if (!tab || !tab->sound_file()) return;
  if (!made) return editor.notify_error(std::move(made.error()));
  if (tab->document_revision != at.revision) return editor.notify_error(std::string(texts().file_changed_meanwhile));
  document::Document next = tab->document();
  auto& file = std::get<document::SoundFile>(next.body);
  const document::EditResult view = document::insert_audio(file, at.start, at.end, std::move(*made), false);
  const bool in_view = editor.active() == tab;
  auto changed = [&] {
    if (in_view) editor.document_changed(cx);
  };
  if (!view) {
    show_refusal(editor, view.error());
    return changed();
  }
  const document::CommitResult committed = tab->commit(
      std::move(next), texts().history_generate, document::selection_within(*view, file.audio->frames()), now(cx));
  if (!committed) show_refusal(editor, committed.error());
  changed();
  if (committed && *committed) mark_generate_lesson(editor);
}

}  // namespace

void Editor::insert_generated(sheets::GenerateRequest request, EditorContext& cx) {
  const document::DocumentTab* tab = active();
  const document::SoundFile* file = tab ? tab->sound_file() : nullptr;
  if (!file) return;
  const std::uint32_t rate = file->audio->sample_rate;
  const std::size_t channels = std::max<std::size_t>(file->audio->channels.size(), 1);
  const auto frames = generated_frames(request, rate);
  if (!frames) return notify_error(frames.error().message());
  const document::ViewState within = selection_within(tab->view, file->audio->frames());
  // What the file would become is checked before any sample is made.
  const std::uint64_t kept = file->audio->frames() - (within.end - within.start);
  if (const auto problem = document::file_limit_problem(rate, channels, kept + *frames, file->markers->size())) {
    ORV_LOG_INFO("sound_app::editor", "a generated sound would not fit: {}", *problem);
    show_refusal(*this, std::string(texts().project_limit));
    return document_changed(cx);
  }
  const InsertPoint at{tab->id, tab->document_revision, within.start, within.end};
  if (*frames * channels <= kForegroundSamples) {
    return insert_made(*this, at, make_signal(request, rate, channels), cx);
  }
  in_background(
      cx, [request = std::move(request), rate, channels] { return make_signal(request, rate, channels); },
      [at](Editor& e, EditorContext& c, Made made) { insert_made(e, at, std::move(made), c); });
}

}  // namespace sound_app::editor
