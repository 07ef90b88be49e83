#pragma once

// Text runs drawn again from the pixels they gave before. Blending a run's glyphs costs many
// times more than copying pixels, and a warm frame draws the same runs at the same places over
// the same pixels: a run kept with the device pixels under it and the pixels it left is drawn
// by copying those, exactly the pixels Qt would blend, since glyph blending works pixel by pixel.

#include <QPainter>
#include <QPointF>
#include <QStaticText>
#include <cstddef>
#include <string_view>

#include "ui/text_layout.h"

namespace ui::qt {

struct PreparedRun {
  std::string_view text;
  const FontSpec& font;
  const QStaticText& prepared;  // laid out for `font` with no transform
};

// Draws `run` at `at` with the painter's font, which must be `run.font`'s, and its pen. Kept
// pixels are used when they are sure to be the ones drawing would give: a raster painter on an
// image, at full opacity, shifted by whole pixels, blending over, clips that are rectangles
// (`rect_clips`) cutting the run as where it was kept, and the same pixels under it; otherwise
// the run is drawn as usual.
void draw_text_run(QPainter& p, QPointF at, const PreparedRun& run, bool rect_clips);

struct TextRunCacheStats {
  std::size_t runs = 0;   // runs kept
  std::size_t bytes = 0;  // pixels kept for them
  std::size_t copied = 0;  // draws served by copying kept pixels
};
TextRunCacheStats text_run_cache_stats();

}  // namespace ui::qt
