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

// The shadow of a box of `size` with `radius`; the spread is already in size and radius.
const ShadowImage& shadow_image(Size size, Corners<float> radius, float blur, Hsla color);

// Blurs an 8-bit coverage image in place with three box passes that approximate a Gaussian
// of standard deviation `sigma`.
void gaussian_blur(QImage& alpha, float sigma);

}  // namespace ui::qt
