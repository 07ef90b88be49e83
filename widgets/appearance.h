#pragma once

// Light and dark: the user's appearance setting, the kit theme that follows it, and the palette
// of the mode in force.

#include <cstdint>
#include <string>

#include "ui/app.h"
#include "ui/platform.h"
#include "ui/view_context.h"
#include "widgets/palette.h"

namespace ui {

// The user's choice, one byte: 0 follow the system, 1 light, 2 dark. Reads as 0 until set.
struct AppearanceSetting {
  std::uint8_t value = 0;
};

// Makes the kit's light and dark themes copies of its default ones under the given names, with
// the application's colours (theme_presets.h). Without it the first switch makes them, named
// "Orvandel Light" and "Orvandel Dark".
void install_app_themes(App& app, std::string light_name, std::string dark_name);
// Stores the setting, has the platform follow it, and switches the kit theme to match.
void set_appearance(std::uint8_t setting, App& app);
// After a window reported a new appearance: switches the kit theme when the setting follows the
// system and the decision differs from the theme's mode.
void apply_appearance(WindowAppearance window_appearance, App& app);
// Switches the kit theme (made with the application's colours on first use) and redraws.
void set_theme_mode(bool dark, App& app);

// The palette of the kit theme's mode; the same object every time for a mode, built when first
// asked for.
const UiPalette& theme_colors(App& app);
// The same, as a view reaches it from its context; the kit theme is `ViewContext::theme`.
inline const UiPalette& theme_colors(ViewContext& cx) { return theme_colors(cx.app()); }

}  // namespace ui
