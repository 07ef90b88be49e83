/*
 * Turns the stored setting and the appearance reported by the windows into one decision, dark or
 * not, and switches the kit theme by it. A change of the setting and a report from a window come
 * in separately, but both end in the same mode switch, which installs the application's themes
 * first if nobody has. The setting and the installed marker are globals of the app, and the
 * palette is picked by the kit's current mode.
 */
#include "widgets/appearance.h"

#include "ui/input/window_events.h"
#include "ui/kit/theme.h"
#include "ui/log.h"
#include "ui/window.h"
#include "widgets/theme_presets.h"

#include <fmt/format.h>

#include <string>

namespace ui {
namespace {

// Set once the kit has the application's light and dark themes.
struct AppThemesInstalled {};

// A copy of the registry's `base_name` theme with the application's colours; a default theme
// missing from the kit is a programming error.
kit::Theme app_theme(const kit::ThemeRegistry& registry, std::string_view base_name, std::string name,
                     const kit::ThemeColorList& overrides) {
  const kit::Theme* base = registry.find(base_name);
  if (base == nullptr) detail::fatal(fmt::format("the kit has no theme {}", base_name));
  auto theme = base->copy_with(std::move(name), overrides);
  // Refused colours are logged and not fatal: the result is then the base theme unchanged, under
  // its own name.
  if (theme) return *std::move(theme);
  detail::log(detail::LogLevel::Error, fmt::format("the theme colours were refused: {}", theme.error().message));
  return *base;
}

AppAppearance platform_appearance(std::uint8_t setting) {
  switch (setting) {
    case 1: return AppAppearance::Light;
    case 2: return AppAppearance::Dark;
    // A byte other than 1 or 2, say 7, follows the system just as 0 does.
    default: return AppAppearance::Follow;
  }
}

// The system's appearance as the windows report it; light without a window.
bool system_is_dark(App& app) {
  // The first window that can still be found decides; the others are not asked.
  for (const WindowHandle& handle : app.windows()) {
    if (Window* window = app.find_window(handle.id)) return effective_appearance(*window) == WindowAppearance::Dark;
  }
  return false;
}

std::uint8_t appearance_setting(App& app) {
  return app.has_global<AppearanceSetting>() ? app.global<AppearanceSetting>().value : 0;
}

}  // namespace

void install_app_themes(App& app, std::string light_name, std::string dark_name) {
  const kit::ThemeRegistry registry;
  kit::install_kit_themes(
      app, app_theme(registry, "Default Light", std::move(light_name), theme_overrides(LIGHT_THEME_OVERRIDES, LIGHT_PRIMARY_COLORS)),
      app_theme(registry, "Default Dark", std::move(dark_name), theme_overrides(DARK_THEME_OVERRIDES, DARK_PRIMARY_COLORS)));
  app.set_global(AppThemesInstalled{});
}

void set_appearance(std::uint8_t setting, App& app) {
  // Stored first, so that a window report arriving during the platform switch is judged by the new
  // setting. The windows are asked only after that switch, since before it they could still show
  // an earlier forced choice.
  app.set_global(AppearanceSetting{setting});
  const AppAppearance appearance = platform_appearance(setting);
  set_app_appearance(app, appearance);
  const bool dark = appearance == AppAppearance::Follow ? system_is_dark(app) : appearance == AppAppearance::Dark;
  set_theme_mode(dark, app);
}

void apply_appearance(WindowAppearance window_appearance, App& app) {
  bool dark = window_appearance == WindowAppearance::Dark;
  switch (platform_appearance(appearance_setting(app))) {
    case AppAppearance::Light: dark = false; break;
    case AppAppearance::Dark: dark = true; break;
    case AppAppearance::Follow: break;
  }
  // With setting 1, a window reporting dark gives `dark` false; if the theme is light already,
  // nothing is switched or redrawn.
  if (dark != (kit::theme_mode(app) == kit::ThemeMode::Dark)) set_theme_mode(dark, app);
}

void set_theme_mode(bool dark, App& app) {
  if (!app.has_global<AppThemesInstalled>()) install_app_themes(app, "Orvandel Light", "Orvandel Dark");
  kit::set_theme_mode(app, dark ? kit::ThemeMode::Dark : kit::ThemeMode::Light);
}

const UiPalette& theme_colors(App& app) {
  if (kit::theme_mode(app) == kit::ThemeMode::Dark) {
    // Built once per process and never changed, so the returned reference stays valid across mode
    // switches.
    static const UiPalette dark = palette_from_presets(DARK_PRIMARY_COLORS, true);
    return dark;
  }
  static const UiPalette light = palette_from_presets(LIGHT_PRIMARY_COLORS, false);
  return light;
}

}  // namespace ui
