#pragma once

// The zoom and scroll arithmetic of a tab's view that the pointer and the zoom commands share.

#include <cstdint>

#include "document/history/document_tab.h"

namespace sound_app::editor {

inline constexpr double kMinFramesPerPixel = 1.0 / 32.0;
// A fit takes a view as at least this wide, and fills this share of it.
inline constexpr float kNarrowestFitWidth = 50.0f;
inline constexpr float kFitShare = 0.96f;

// Fully zoomed out, a document `length` frames long takes two thirds of a view `width` px wide;
// never below 1.5 frames per pixel.
double max_frames_per_pixel(std::uint64_t length, float width);

// Divides the tab's frames per pixel by `factor` within the limits, keeping the frame at pixel
// `anchor` of the view where it was; the view start stays within the document. A factor that
// is not a positive finite number changes nothing.
void zoom_view(document::DocumentTab& tab, double factor, double anchor);

// Scrolls by a wheel's `pixels` at the current zoom, a positive amount towards the start, within
// the document.
void scroll_view(document::DocumentTab& tab, double pixels);

}  // namespace sound_app::editor
