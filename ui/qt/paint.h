#pragma once

// Painting a laid-out frame with QPainter: shadows, backgrounds, borders, texts, icons,
// images and canvases, in tree order, with opacity and overflow clipping.

#include <QPainter>

#include "ui/frame.h"

namespace ui {
class App;
class Window;
}  // namespace ui

namespace ui::qt {

// Paints `frame`; with a window, canvases paint and hit boxes are recorded into it.
void paint_frame(const Frame& frame, QPainter& painter, Window* window, App* app);

// Whether painting `frame` covers every pixel of `area` (frame coordinates) with an opaque
// background before anything else, so that what lies under it need not be painted first.
bool paints_opaque(const Frame& frame, const QRectF& area);

}  // namespace ui::qt
