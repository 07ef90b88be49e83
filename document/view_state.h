#pragma once

// The selection and view state that each undo step stores before and after
// itself, and that undo and redo bring back.

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "dsp/analysis/spectral_selection.h"

namespace sound_app::document {

using SharedSpectralSelection = std::shared_ptr<const dsp::SpectralSelection>;

struct ViewState {
  std::optional<std::uint64_t> selected_track;
  std::vector<std::uint64_t> selected_clips;
  std::uint64_t start = 0;  // frames; the cursor when the selection is empty
  std::uint64_t end = 0;    // the selection is empty unless end > start
  SharedSpectralSelection spectral;  // null when nothing is drawn
  std::optional<std::pair<float, float>> band;  // Hz, low then high
  std::uint8_t channel_mask = 0;  // bit i selects channel i; 0 selects all

  bool selection_empty() const { return end <= start; }

  // Floats compare numerically (NaN equals nothing); the spectral selections by
  // their shapes, so that two equal drawings in separate records are equal.
  friend bool operator==(const ViewState& a, const ViewState& b);
};

// The view of an edit result: no ids, no drawing, no band, all channels, and
// the selection [start, end).
ViewState plain_view(std::uint64_t start, std::uint64_t end);

// A single file's selection held within its length: the start at most the
// length, an end before the start raised to the start, the end at most the
// length. Every edit of a file stores its selection so with the step.
ViewState selection_within(ViewState view, std::uint64_t length);

// The spectral selection ready for changing: in place when `holder` is its only
// reference, otherwise a copy of it (points included) that `holder` then refers
// to. `holder` must not be null.
dsp::SpectralSelection& make_mut(SharedSpectralSelection& holder);

}  // namespace sound_app::document
