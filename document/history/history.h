#pragma once

// The undo history of one open document: its versions oldest first, the
// current one, the one that matches the file on disk, and a byte budget for
// the memory that old versions hold. The versions it lets go are freed on the
// release thread, so that dropping an hour of samples does not hold up a frame.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "document/document.h"
#include "document/history/edit_kind.h"
#include "document/history/step_label.h"
#include "document/view_state.h"

namespace sound_app::document {

// Readings of the monotonic clock.
using Instant = std::chrono::steady_clock::time_point;

struct HistoryStep {
  ViewState view_before;  // restored by undoing this step
  ViewState view_after;   // restored by redoing it
  StepLabel label;
  Document document;
  std::uint64_t size = 0;  // bytes counted against the budget
};

// Bytes that `next` holds beyond what it shares with `previous`, the document
// it follows: a file that kept its samples counts its markers only.
std::uint64_t step_size(const Document& next, const Document& previous);

using StepSizeFunction = std::function<std::uint64_t(const Document&, const Document&)>;

struct History {
  static constexpr std::uint64_t kMemoryBudget = std::uint64_t{2} * 1024 * 1024 * 1024;

  std::optional<std::size_t> saved_at;  // the step that matches the file on disk
  std::vector<HistoryStep> steps;
  EditKind last_edit_kind = 0;
  std::optional<Instant> last_edit_at;  // absent breaks merging
  StepSizeFunction size_of = step_size;
  std::size_t current = 0;
  std::uint64_t memory_budget = kMemoryBudget;

  // One step holding the opened or created document, with empty views and
  // size 0; `saved_at` is 0 for a document that matches a file.
  static History start(Document document, StepLabel label, std::optional<std::size_t> saved_at);

  const HistoryStep& current_step() const { return steps[current]; }
  bool clean() const { return saved_at == current; }
  bool can_undo() const { return current > 0; }
  bool can_redo() const { return current + 1 < steps.size(); }

  // Drops the redo steps (and the saved mark when it was among them), then
  // appends the step after the current one and makes it current.
  void push(StepLabel label, Document document, ViewState view_before, ViewState view_after);
  // Puts `document` into the current step, keeping its label and view_before.
  // A replaced saved step is no longer saved.
  void replace_current(Document document, ViewState view_after);
  // Drops the oldest steps while the sizes sum to more than the budget; the
  // current step is never dropped.
  void enforce_budgets();
  // Drops step 0 unless it is the current step; returns whether it did.
  bool drop_oldest();

 private:
  std::uint64_t total_size() const;
};

}  // namespace sound_app::document
