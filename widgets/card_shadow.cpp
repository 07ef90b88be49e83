/*
 * Picks two shadow layers by appearance: a wide offset drop, then an unblurred outline, light on
 * dark.
 */
#include "widgets/card_shadow.h"

#include "ui/color.h"

namespace ui {

std::vector<BoxShadow> floating_card_shadows(bool dark) {
  if (dark) return {{black().with_alpha(0.6f), {0, 20}, 60, 0}, {white().with_alpha(0.08f), {0, 0}, 0, 1}};
  return {{black().with_alpha(0.18f), {0, 16}, 48, 0}, {black().with_alpha(0.06f), {0, 0}, 0, 1}};
}

}  // namespace ui
