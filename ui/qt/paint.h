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

}  // namespace ui::qt
