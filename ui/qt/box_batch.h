#pragma once

#include <QColor>
#include <QPainter>
#include <span>

#include "ui/geometry.h"

namespace ui::qt {

// Solid rounded boxes of one colour drawn from their cached pixels, composed a band of rows at a
// time and blended once per band. One by one, every row of every box is a call into the blend,
// which for narrow boxes (a level strip's bars) costs many times the pixels it writes. The
// caller knows that the painter's opacity and clips let cached pixels blend as the boxes would.
// False, having drawn nothing, where the painter does not move by whole pixels, a box has no one
// radius above zero or is too large to cache, or the boxes lie so far apart that composing them
// would cost more than they do.
bool blit_boxes(QPainter& p, std::span<const Bounds> rects, Corners<float> radius, const QColor& color);

}  // namespace ui::qt
