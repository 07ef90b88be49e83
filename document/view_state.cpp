#include "document/view_state.h"

#include <algorithm>

namespace sound_app::document {

bool operator==(const ViewState& a, const ViewState& b) {
  if (a.start != b.start || a.end != b.end || a.channel_mask != b.channel_mask) return false;
  if (a.band != b.band) return false;
  if (static_cast<bool>(a.spectral) != static_cast<bool>(b.spectral)) return false;
  if (a.spectral && !(*a.spectral == *b.spectral)) return false;
  return a.selected_clips == b.selected_clips && a.selected_track == b.selected_track;
}

ViewState plain_view(std::uint64_t start, std::uint64_t end) {
  ViewState view;
  view.start = start;
  view.end = end;
  return view;
}

ViewState selection_within(ViewState view, std::uint64_t length) {
  const std::uint64_t start = std::min(view.start, length);
  view.end = std::min(std::max(view.end, start), length);
  view.start = start;
  return view;
}

dsp::SpectralSelection& make_mut(SharedSpectralSelection& holder) {
  if (holder.use_count() != 1) {
    holder = std::make_shared<dsp::SpectralSelection>(*holder);
  }
  // Every selection a view holds was made as a changeable object (here or by
  // whoever drew it); with no other holder left, changing it is safe.
  return const_cast<dsp::SpectralSelection&>(*holder);
}

}  // namespace sound_app::document
