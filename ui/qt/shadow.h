#pragma once

// Box shadows: a rounded rectangle's blurred silhouette, cached by size, radius, blur,
// spread and colour.

#include <QImage>

#include "ui/style.h"

namespace ui::qt {

struct ShadowImage {
  QImage image;  // premultiplied, the shadow colour with the blurred coverage
  float margin;  // how far the image reaches beyond the spread box on each side
};

// The shadow of a shape of `size` with `radius` (the spread already in both), with the
// box that casts it cut out: `hole` is relative to the shape's top left.
const ShadowImage& shadow_image(Size size, Corners<float> radius, float blur, Hsla color, Bounds hole,
                                Corners<float> hole_radius);

// Blurs an 8-bit coverage image in place with three box passes that approximate a Gaussian
// of standard deviation `sigma`.
void gaussian_blur(QImage& alpha, float sigma);

}  // namespace ui::qt
