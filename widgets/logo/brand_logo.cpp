/*
 * Turns a logical size into device pixels and shows the cached bitmap of that edge at the logical
 * size.
 */
#include "widgets/logo/brand_logo.h"

#include <algorithm>

#include "base/saturating.h"
#include "widgets/logo/logo_cache.h"

namespace ui::logo {

std::uint32_t logo_pixel_size(float size, float scale) {
  // An edge of 40 at scale 1.5 gives 60; 0 gives 1, so no empty bitmap is requested.
  return std::max<std::uint32_t>(1, base::saturating_round<std::uint32_t>(static_cast<double>(size) * scale));
}

AnyElement BrandLogo::render(ViewContext& cx) const {
  const std::optional<Image>& bitmap = app_logo_cache(cx.app()).bitmap(logo_pixel_size(size, cx.window().scale_factor()));
  if (!bitmap) return div().size(size).flex_shrink_0();
  return img(*bitmap).size(size).flex_shrink_0();
}

}  // namespace ui::logo
