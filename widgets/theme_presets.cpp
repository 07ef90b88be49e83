/*
 * Turns colour presets into the kit's override list and into the application's palette, both
 * taking the accent from "primary.background".
 */
#include "widgets/theme_presets.h"

#include <algorithm>

namespace ui {

kit::ThemeColorList theme_overrides(std::span<const ColorPair> base, std::span<const ColorPair> primary) {
  kit::ThemeColorList pairs(base.begin(), base.end());
  pairs.insert(pairs.end(), primary.begin(), primary.end());
  auto accent = std::ranges::find(primary, std::string_view("primary.background"), &ColorPair::first);
  // Without an accent no caret is added. The dark presets give 21 + 6 + 1 = 28 pairs, the last one
  // a caret of "#cf3236".
  if (accent != primary.end()) pairs.emplace_back("caret", accent->second);
  return pairs;
}

UiPalette palette_from_presets(std::span<const ColorPair> primary, bool dark) {
  // The presets are the program's own constants and always name their accent.
  const Hsla accent = preset_color(primary, "primary.background").value_or(black());
  // Hover and active colours get no fallback here.
  return build_palette(accent, preset_color(primary, "primary.hover.background"),
                       preset_color(primary, "primary.active.background"), dark);
}

}  // namespace ui
