/*
 * Carries commits, undo and redo into the tab's history and keeps its view, revisions and change
 * times in step. A commit compares the new document with the current one, then checks that it
 * could be opened again, and only then touches the history, so a refused edit leaves the tab as it
 * was. A merging commit sets last_edit_at, while a plain push or a move through the history clears
 * it, so that the next merging commit cannot be folded into an unrelated step.
 */
#include "document/history/document_tab.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <utility>
#include <variant>

#include "document/history/reopen_check.h"
#include "texts/lookup.h"

namespace sound_app::document {
namespace {

// Measured from the latest merging commit, not from the first, so a steady gesture keeps extending
// it: commits at 0, 500 and 1000 ms end up in one step.
constexpr auto kMergeWindow = std::chrono::milliseconds(600);

}  // namespace

DocumentTab DocumentTab::new_head(Document document, std::optional<std::filesystem::path> path,
                                  SaveFormat save_format, std::string name, CarriedContainer kept_container) {
  DocumentTab tab(History::start(std::move(document),
                                 StepLabel(l10n::texts<l10n::EditorTexts>().history_opened), std::nullopt));
  tab.kept_container = std::move(kept_container);
  tab.name = std::move(name);
  tab.path = std::move(path);
  tab.save_format = save_format;
  return tab;
}

const SoundFile* DocumentTab::sound_file() const { return std::get_if<SoundFile>(&document().body); }

const session::Session* DocumentTab::session() const {
  return std::get_if<session::Session>(&document().body);
}

std::uint32_t DocumentTab::sample_rate() const {
  if (const SoundFile* file = sound_file()) return file->audio->sample_rate;
  return session()->sample_rate;
}

std::uint64_t DocumentTab::length_frames() const {
  if (const SoundFile* file = sound_file()) {
    return file->audio->channels.empty() ? 0 : file->audio->channels.front().size();
  }
  constexpr std::uint64_t kLast = std::numeric_limits<std::uint64_t>::max();
  std::uint64_t end = 0;
  for (const session::Track& track : session()->tracks) {
    for (const session::Clip& clip : track.clips) {
      // The room left is compared before adding, because a sum past the 64-bit maximum would wrap
      // to a small number and hide the clip's end.
      const std::uint64_t clip_end = clip.length > kLast - clip.start ? kLast : clip.start + clip.length;
      end = std::max(end, clip_end);
    }
  }
  return end;
}

void DocumentTab::set_view_state(ViewState next) {
  if (next == view) return;
  view = std::move(next);
  ++view_revision;
}

void DocumentTab::fit_view(float width) {
  constexpr float kNarrowest = 50.0f;
  constexpr double kFilled = 0.96;
  constexpr double kClosest = 1.0 / 32.0;
  // The sample rate stands for one second, so an empty or very short file is not zoomed in to the
  // extreme: 48000 frames in 800 px give 48000 / 768 = 62.5 frames per pixel.
  const std::uint64_t frames = std::max<std::uint64_t>({length_frames(), sample_rate(), 1});
  frames_per_pixel = std::max(static_cast<double>(frames) / (std::max(width, kNarrowest) * kFilled), kClosest);
  view_start = 0.0;
  view_fitted = true;
}

void DocumentTab::mark_changed(Instant now) {
  ++view_revision;
  ++document_revision;
  if (!first_unsaved_change_at) first_unsaved_change_at = now;
  last_change_at = now;
}

CommitResult DocumentTab::commit_merging(Document next, EditKind kind, std::string_view label,
                                         Instant now) {
  if (Document::eq(next, document())) return false;
  if (auto refusal = validate_reopen(next.body)) return std::unexpected(std::move(*refusal));
  // Redo steps rule merging out, because they would then follow a document they were not made
  // from. At index 0 a merge would overwrite the opening document and leave nothing to undo to. A
  // clock reading before the last edit counts as inside the window.
  const bool merges = !history.can_redo() && history.current != 0 && history.last_edit_at &&
                      history.last_edit_kind == kind &&
                      (now < *history.last_edit_at || now - *history.last_edit_at < kMergeWindow);
  if (merges) {
    history.replace_current(std::move(next), view);
  } else {
    history.push(label, std::move(next), view, view);
  }
  history.last_edit_kind = kind;
  history.last_edit_at = now;
  mark_changed(now);
  return true;
}

CommitResult DocumentTab::push(Document next, StepLabel label, ViewState next_view, Instant now) {
  if (Document::eq(next, document())) {
    if (next_view == view) return false;
    view = std::move(next_view);
    ++view_revision;
    return false;
  }
  if (auto refusal = validate_reopen(next.body)) return std::unexpected(std::move(*refusal));
  ViewState before = std::exchange(view, next_view);
  history.last_edit_at.reset();
  history.push(std::move(label), std::move(next), std::move(before), std::move(next_view));
  mark_changed(now);
  return true;
}

CommitResult DocumentTab::commit_named(Document next, std::string label, ViewState next_view,
                                       Instant now) {
  return push(std::move(next), StepLabel(std::move(label)), std::move(next_view), now);
}

CommitResult DocumentTab::commit(Document next, std::string_view label, ViewState next_view,
                                 Instant now) {
  return push(std::move(next), StepLabel(label), std::move(next_view), now);
}

bool DocumentTab::undo_redo(bool undo, DragMode drag, Instant now) {
  if (drag != kNoDrag) return false;
  if (undo ? !history.can_undo() : !history.can_redo()) return false;
  history.last_edit_at.reset();
  if (undo) {
    // Read before the index moves: the view to restore is stored in the step being undone, not in
    // the one it lands on.
    ViewState restored = history.current_step().view_before;
    --history.current;
    view = std::move(restored);
  } else {
    ++history.current;
    view = history.current_step().view_after;
  }
  mark_changed(now);
  return true;
}

std::uint64_t DocumentTab::preroll_start(std::optional<std::uint64_t> position,
                                         std::uint64_t fallback) const {
  if (!position) return fallback;
  const std::uint64_t preroll = std::uint64_t{2} * sample_rate();
  // Compared before subtracting, since unsigned numbers would wrap: at 48000 Hz position 240000
  // gives 144000, and 50000 gives 0.
  return *position < preroll ? 0 : *position - preroll;
}

}  // namespace sound_app::document
