#pragma once

// Pixels that painting keeps between frames: tinted icons by path, size and colour, and the
// Qt images of shared images (dropped with `ui::drop_image`).

#include <QColor>
#include <QImage>
#include <string_view>

#include "ui/image.h"

namespace ui::qt {

// The icon drawn at `pixels` in `color`; nothing when its SVG cannot be read (logged once
// per path as "icon {path} could not be read").
const QImage* icon_image(std::string_view path, QSize pixels, QColor color);

const QImage& image_pixels(const Image& image, bool grayscale);

}  // namespace ui::qt
