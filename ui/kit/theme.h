#pragma once

// The component kit's themes: a colour for each `ThemeColor`, a default light and dark theme in a
// registry, copies under a name with some colours replaced, and the app's kit theme with its mode.
// Views read colours from the active theme.

#include "ui/app.h"
#include "ui/color.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui::kit {

enum class ThemeMode : std::uint8_t { Light, Dark };

struct ThemeError {
  std::string message;
};

// The colours every theme has. Views name the one they paint with, so that a colour no theme has
// cannot be asked for; theme files name them by key ("popover.background" for PopoverBackground).
// A new colour needs its row in the table of defaults (ui/kit/theme.cpp): the build refuses a
// table without it.
enum class ThemeColor : std::uint8_t {
  Background,
  Foreground,
  MutedBackground,
  MutedForeground,
  Border,
  InputBorder,
  Ring,
  Caret,
  SelectionBackground,
  Overlay,
  PopoverBackground,
  AccentBackground,
  SecondaryBackground,
  PrimaryBackground,
  PrimaryForeground,
  PrimaryHoverBackground,
  PrimaryActiveBackground,
  TitleBarBackground,
  TitleBarBorder,
  SidebarBackground,
  SidebarBorder,
  SidebarAccentBackground,
  DangerBackground,
  DangerForeground,
  DangerHoverBackground,
  DangerActiveBackground,
  ButtonDangerBackground,
  ButtonDangerForeground,
  ButtonDangerHoverBackground,
  ButtonDangerActiveBackground,
  Count,  // not a colour: how many there are
};
inline constexpr std::size_t kThemeColorCount = static_cast<std::size_t>(ThemeColor::Count);

using ThemeColors = std::array<Hsla, kThemeColorCount>;

// (key, "#rrggbb" or "#rrggbbaa") pairs, applied in order.
using ThemeColorList = std::vector<std::pair<std::string_view, std::string_view>>;

// The key of every colour, in the order of `ThemeColor`.
const std::vector<std::string_view>& theme_color_keys();

class Theme {
 public:
  Theme(std::string name, ThemeMode mode, const ThemeColors& colors);

  const std::string& name() const { return name_; }
  ThemeMode mode() const { return mode_; }
  Hsla color(ThemeColor color) const { return colors_[static_cast<std::size_t>(color)]; }

  // A copy called `name` with the listed colours replaced. "unknown theme colour {key}" or
  // "bad colour {value} for {key}" refuse the whole list.
  [[nodiscard]] std::expected<Theme, ThemeError> copy_with(std::string name, const ThemeColorList& replaced) const;

 private:
  std::string name_;
  ThemeMode mode_;
  ThemeColors colors_;
};

Theme default_light_theme();
Theme default_dark_theme();

class ThemeRegistry {
 public:
  // Holds the default light and dark themes.
  ThemeRegistry();
  // Replaces a theme of the same name.
  void add(Theme theme);
  const Theme* find(std::string_view name) const;

 private:
  std::vector<Theme> themes_;
};

// The app's kit theme: one light and one dark theme and the mode in force. Made from the defaults
// on first use.
void install_kit_themes(App& app, Theme light, Theme dark);
const Theme& active_theme(App& app);
Hsla theme_color(App& app, ThemeColor color);
ThemeMode theme_mode(App& app);
// Switches the mode; every window draws again and the theme's observers run.
void set_theme_mode(App& app, ThemeMode mode);
Subscription observe_theme(App& app, std::function<bool(App&)> fn);

}  // namespace ui::kit
