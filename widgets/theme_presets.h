#pragma once

// The application's own colours in the component kit's themes: the accent ("primary") presets of
// each appearance, which also feed the palette, and the greys each appearance replaces.

#include <array>
#include <span>

#include "ui/kit/theme.h"
#include "widgets/palette.h"

namespace ui {

inline constexpr std::array<ColorPair, 6> DARK_PRIMARY_COLORS{{
    {"primary.active.background", "#c42d31"},
    {"primary.background", "#cf3236"},
    {"primary.foreground", "#ffffff"},
    {"primary.hover.background", "#d93a3e"},
    {"ring", "#e0474b99"},
    {"selection.background", "#cf32364d"},
}};

inline constexpr std::array<ColorPair, 6> LIGHT_PRIMARY_COLORS{{
    {"primary.active.background", "#ad080c"},
    {"primary.background", "#d70a0f"},
    {"primary.foreground", "#ffffff"},
    {"primary.hover.background", "#c2090d"},
    {"ring", "#d70a0f80"},
    {"selection.background", "#d70a0f29"},
}};

inline constexpr std::array<ColorPair, 6> LIGHT_THEME_OVERRIDES{{
    {"overlay", "#0000005c"},
    {"title_bar.background", "#f4f4f5"},
    {"title_bar.border", "#d9d9dc"},
    {"sidebar.background", "#f4f4f5"},
    {"sidebar.border", "#d9d9dc"},
    {"sidebar.accent.background", "#e4e4e7"},
}};

inline constexpr std::array<ColorPair, 21> DARK_THEME_OVERRIDES{{
    {"overlay", "#0000007a"},
    {"background", "#1e1e20"},
    {"border", "#3a3a3d"},
    {"input.border", "#3a3a3d"},
    {"popover.background", "#28282b"},
    {"muted.background", "#323235"},
    {"accent.background", "#323235"},
    {"secondary.background", "#323235"},
    {"title_bar.background", "#2a2a2d"},
    {"title_bar.border", "#0e0e0f"},
    {"sidebar.background", "#2a2a2d"},
    {"sidebar.border", "#0e0e0f"},
    {"sidebar.accent.background", "#3a3a3e"},
    {"danger.background", "#e5484d"},
    {"danger.foreground", "#ffffff"},
    {"danger.hover.background", "#ec5d61"},
    {"danger.active.background", "#d13b40"},
    {"button.danger.background", "#e5484d"},
    {"button.danger.foreground", "#ffffff"},
    {"button.danger.hover.background", "#ec5d61"},
    {"button.danger.active.background", "#d13b40"},
}};

// The colours handed to the kit for one appearance: the base pairs, then the primary pairs, then
// a "caret" in the primary colour when the primary pairs name one.
kit::ThemeColorList theme_overrides(std::span<const ColorPair> base, std::span<const ColorPair> primary);

// The palette built from one appearance's presets.
UiPalette palette_from_presets(std::span<const ColorPair> primary, bool dark);

}  // namespace ui
