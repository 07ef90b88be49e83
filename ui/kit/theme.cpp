#include "ui/kit/theme.h"

#include <fmt/format.h>

#include <algorithm>

namespace ui::kit {
namespace {

const ThemeColorList& light_defaults() {
  static const ThemeColorList colors = {
      {"background", "#ffffff"},
      {"foreground", "#18181b"},
      {"muted.background", "#f4f4f5"},
      {"muted.foreground", "#71717a"},
      {"border", "#e4e4e7"},
      {"input.border", "#e4e4e7"},
      {"ring", "#18181b80"},
      {"caret", "#18181b"},
      {"selection.background", "#2563eb33"},
      {"overlay", "#00000066"},
      {"popover.background", "#ffffff"},
      {"accent.background", "#f4f4f5"},
      {"secondary.background", "#f4f4f5"},
      {"primary.background", "#18181b"},
      {"primary.foreground", "#fafafa"},
      {"primary.hover.background", "#27272a"},
      {"primary.active.background", "#3f3f46"},
      {"title_bar.background", "#ffffff"},
      {"title_bar.border", "#e4e4e7"},
      {"sidebar.background", "#fafafa"},
      {"sidebar.border", "#e4e4e7"},
      {"sidebar.accent.background", "#f4f4f5"},
      {"danger.background", "#ef4444"},
      {"danger.foreground", "#ffffff"},
      {"danger.hover.background", "#f05252"},
      {"danger.active.background", "#dc2626"},
      {"button.danger.background", "#ef4444"},
      {"button.danger.foreground", "#ffffff"},
      {"button.danger.hover.background", "#f05252"},
      {"button.danger.active.background", "#dc2626"},
  };
  return colors;
}

const ThemeColorList& dark_defaults() {
  static const ThemeColorList colors = {
      {"background", "#09090b"},
      {"foreground", "#fafafa"},
      {"muted.background", "#27272a"},
      {"muted.foreground", "#a1a1aa"},
      {"border", "#27272a"},
      {"input.border", "#27272a"},
      {"ring", "#d4d4d880"},
      {"caret", "#fafafa"},
      {"selection.background", "#3b82f64d"},
      {"overlay", "#00000099"},
      {"popover.background", "#18181b"},
      {"accent.background", "#27272a"},
      {"secondary.background", "#27272a"},
      {"primary.background", "#fafafa"},
      {"primary.foreground", "#18181b"},
      {"primary.hover.background", "#e4e4e7"},
      {"primary.active.background", "#d4d4d8"},
      {"title_bar.background", "#18181b"},
      {"title_bar.border", "#27272a"},
      {"sidebar.background", "#18181b"},
      {"sidebar.border", "#27272a"},
      {"sidebar.accent.background", "#27272a"},
      {"danger.background", "#dc2626"},
      {"danger.foreground", "#fafafa"},
      {"danger.hover.background", "#e53e3e"},
      {"danger.active.background", "#b91c1c"},
      {"button.danger.background", "#dc2626"},
      {"button.danger.foreground", "#fafafa"},
      {"button.danger.hover.background", "#e53e3e"},
      {"button.danger.active.background", "#b91c1c"},
  };
  return colors;
}

struct KitThemes {
  Theme light;
  Theme dark;
  ThemeMode mode = ThemeMode::Light;
  const Theme& active() const { return mode == ThemeMode::Dark ? dark : light; }
};

KitThemes& kit_themes(App& app) {
  if (!app.has_global<KitThemes>()) app.set_global(KitThemes{default_light_theme(), default_dark_theme()});
  return app.global<KitThemes>();
}

}  // namespace

const std::vector<std::string_view>& theme_color_keys() {
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> out;
    for (const auto& [key, value] : light_defaults()) out.push_back(key);
    return out;
  }();
  return keys;
}

Theme::Theme(std::string name, ThemeMode mode, const ThemeColorList& colors) : name_(std::move(name)), mode_(mode) {
  for (std::string_view key : theme_color_keys()) colors_.emplace(std::string(key), transparent_black());
  for (const auto& [key, value] : colors) {
    if (auto it = colors_.find(key); it != colors_.end()) it->second = parse_hex_color(value).value_or(transparent_black());
  }
}

Hsla Theme::color(std::string_view key) const {
  auto it = colors_.find(key);
  return it == colors_.end() ? transparent_black() : it->second;
}

std::expected<Theme, ThemeError> Theme::copy_with(std::string name, const ThemeColorList& replaced) const {
  Theme copy = *this;
  copy.name_ = std::move(name);
  for (const auto& [key, value] : replaced) {
    auto it = copy.colors_.find(key);
    if (it == copy.colors_.end()) return std::unexpected(ThemeError{fmt::format("unknown theme colour {}", key)});
    const std::optional<Hsla> color = parse_hex_color(value);
    if (!color) return std::unexpected(ThemeError{fmt::format("bad colour {} for {}", value, key)});
    it->second = *color;
  }
  return copy;
}

Theme default_light_theme() { return Theme("Default Light", ThemeMode::Light, light_defaults()); }
Theme default_dark_theme() { return Theme("Default Dark", ThemeMode::Dark, dark_defaults()); }

ThemeRegistry::ThemeRegistry() : themes_{default_light_theme(), default_dark_theme()} {}

void ThemeRegistry::add(Theme theme) {
  auto same = std::ranges::find(themes_, theme.name(), &Theme::name);
  if (same != themes_.end()) {
    *same = std::move(theme);
  } else {
    themes_.push_back(std::move(theme));
  }
}

const Theme* ThemeRegistry::find(std::string_view name) const {
  auto it = std::ranges::find(themes_, name, &Theme::name);
  return it == themes_.end() ? nullptr : &*it;
}

void install_kit_themes(App& app, Theme light, Theme dark) {
  const ThemeMode mode = app.has_global<KitThemes>() ? app.global<KitThemes>().mode : ThemeMode::Light;
  app.set_global(KitThemes{std::move(light), std::move(dark), mode});
  app.refresh_windows();
}

const Theme& active_theme(App& app) { return kit_themes(app).active(); }
Hsla theme_color(App& app, std::string_view key) { return active_theme(app).color(key); }
ThemeMode theme_mode(App& app) { return kit_themes(app).mode; }

void set_theme_mode(App& app, ThemeMode mode) {
  kit_themes(app);
  app.update_global<KitThemes>([&](KitThemes& themes, App&) { themes.mode = mode; });
  app.refresh_windows();
}

Subscription observe_theme(App& app, std::function<bool(App&)> fn) {
  kit_themes(app);
  return app.observe_global<KitThemes>(std::move(fn));
}

}  // namespace ui::kit
