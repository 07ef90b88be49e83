/*
 * Converts the framework's HSLA colours to Qt's, alpha included, through RGBA.
 */
#pragma once

#include <QColor>

#include "ui/color.h"

namespace ui::qt {

inline QColor to_qcolor(const Hsla& c) {
  const Rgba rgba = c.to_rgba();
  return QColor::fromRgbF(rgba.r, rgba.g, rgba.b, rgba.a);
}

}  // namespace ui::qt
