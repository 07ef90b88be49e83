#pragma once

// The component kit's themes: named colours by key ("primary.background", "foreground"), a
// default light and dark theme in a registry, copies under a name with some colours replaced, and
// the app's kit theme with its mode. Views read colours from the active theme.

#include "ui/app.h"
#include "ui/color.h"

#include <expected>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ui::kit {

enum class ThemeMode : std::uint8_t { Light, Dark };

struct ThemeError {
  std::string message;
};

// (key, "#rrggbb" or "#rrggbbaa") pairs, applied in order.
using ThemeColorList = std::vector<std::pair<std::string_view, std::string_view>>;

// Every key a theme has a colour for.
const std::vector<std::string_view>& theme_color_keys();

class Theme {
 public:
  Theme(std::string name, ThemeMode mode, const ThemeColorList& colors);

  const std::string& name() const { return name_; }
  ThemeMode mode() const { return mode_; }
  // Transparent for a key the kit does not know.
  Hsla color(std::string_view key) const;

  // A copy called `name` with the listed colours replaced. "unknown theme colour {key}" or
  // "bad colour {value} for {key}" refuse the whole list.
  std::expected<Theme, ThemeError> copy_with(std::string name, const ThemeColorList& replaced) const;

 private:
  std::string name_;
  ThemeMode mode_;
  std::map<std::string, Hsla, std::less<>> colors_;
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
Hsla theme_color(App& app, std::string_view key);
ThemeMode theme_mode(App& app);
// Switches the mode; every window draws again and the theme's observers run.
void set_theme_mode(App& app, ThemeMode mode);
Subscription observe_theme(App& app, std::function<bool(App&)> fn);

}  // namespace ui::kit
