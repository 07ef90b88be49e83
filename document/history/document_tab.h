#pragma once

// One open document of the editor: its history, its current selection, and the
// counters and instants that the commits and undo/redo keep up to date.

#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "document/history/history.h"
#include "document/view_state.h"

namespace sound_app::document {

// The document area's pointer gesture; kNoDrag while none is in progress.
using DragMode = std::uint8_t;
inline constexpr DragMode kNoDrag = 255;

// True when a step was recorded or replaced, false when nothing changed, or
// the localised refusal to show.
using CommitResult = std::expected<bool, std::string>;

struct DocumentTab {
  // A tab on a history; every other field starts at its initial value.
  explicit DocumentTab(History first) : history(std::move(first)) {}

  History history;
  ViewState view;
  std::optional<Instant> first_unsaved_change_at;  // cleared by saving
  std::optional<Instant> last_change_at;
  std::uint64_t view_revision = 1;      // every change of the document or the view
  std::uint64_t document_revision = 1;  // every change of the document

  const Document& document() const { return history.current_step().document; }
  // The file's buffer rate or the session's rate.
  std::uint32_t sample_rate() const;

  // Records `next` as a step, or puts it into the current step when the last
  // commit was of the same kind less than 600 ms ago. The tab's view is stored
  // as both views of the step.
  [[nodiscard]] CommitResult commit_merging(Document next, EditKind kind, std::string_view label,
                                            Instant now);
  // Record `next` as a new step with `view` as the selection after it. An
  // unchanged document records nothing but still takes over a changed view.
  [[nodiscard]] CommitResult commit_named(Document next, std::string label, ViewState view, Instant now);
  [[nodiscard]] CommitResult commit(Document next, std::string_view label, ViewState view, Instant now);

  // Moves to the step before (undo) or after (redo) and restores its view.
  // Does nothing at either end or while a pointer drag is in progress; returns
  // whether it moved, so that the caller refreshes the views.
  bool undo_redo(bool undo, DragMode drag, Instant now);

  // The end of a pointer drag: the next merging commit starts a new step.
  void end_drag() { history.last_edit_at.reset(); }

  // Two seconds before `position` at the document's rate (0 at the earliest),
  // or `fallback` without a position.
  std::uint64_t preroll_start(std::optional<std::uint64_t> position, std::uint64_t fallback) const;

 private:
  [[nodiscard]] CommitResult push(Document next, StepLabel label, ViewState view, Instant now);
  void mark_changed(Instant now);
};

}  // namespace sound_app::document
