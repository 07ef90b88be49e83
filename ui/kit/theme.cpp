/*
 * Draws the default themes, the key list and the key lookup for copies from one compile-time
 * table, so a colour's key and its two defaults sit in a single row. The app's light and dark pair
 * lives with its mode in one app global, which kit_themes creates from the defaults the first time
 * it is needed. Painting goes through active_theme, which picks one of the pair by the mode.
 * Installing a pair and switching the mode both change the global first and refresh the windows
 * after, so that the redraw reads the new colours. ThemeRegistry is separate: adding a theme there
 * does not change what the app paints with.
 */
#include "ui/kit/theme.h"

#include <fmt/format.h>

#include <algorithm>

namespace ui::kit {
namespace {

struct DefaultColor {
  ThemeColor color;
  std::string_view key;
  std::uint32_t light;  // 0xrrggbbaa
  std::uint32_t dark;
};

// Every colour in the order of `ThemeColor`, with its key and its default light and dark values.
constexpr std::array<DefaultColor, kThemeColorCount> kDefaultColors = {{
    {ThemeColor::Background, "background", 0xffffffff, 0x09090bff},
    {ThemeColor::Foreground, "foreground", 0x18181bff, 0xfafafaff},
    {ThemeColor::MutedBackground, "muted.background", 0xf4f4f5ff, 0x27272aff},
    {ThemeColor::MutedForeground, "muted.foreground", 0x71717aff, 0xa1a1aaff},
    {ThemeColor::Border, "border", 0xe4e4e7ff, 0x27272aff},
    {ThemeColor::InputBorder, "input.border", 0xe4e4e7ff, 0x27272aff},
    {ThemeColor::Ring, "ring", 0x18181b80, 0xd4d4d880},
    {ThemeColor::Caret, "caret", 0x18181bff, 0xfafafaff},
    {ThemeColor::SelectionBackground, "selection.background", 0x2563eb33, 0x3b82f64d},
    {ThemeColor::Overlay, "overlay", 0x00000066, 0x00000099},
    {ThemeColor::PopoverBackground, "popover.background", 0xffffffff, 0x18181bff},
    {ThemeColor::AccentBackground, "accent.background", 0xf4f4f5ff, 0x27272aff},
    {ThemeColor::SecondaryBackground, "secondary.background", 0xf4f4f5ff, 0x27272aff},
    {ThemeColor::PrimaryBackground, "primary.background", 0x18181bff, 0xfafafaff},
    {ThemeColor::PrimaryForeground, "primary.foreground", 0xfafafaff, 0x18181bff},
    {ThemeColor::PrimaryHoverBackground, "primary.hover.background", 0x27272aff, 0xe4e4e7ff},
    {ThemeColor::PrimaryActiveBackground, "primary.active.background", 0x3f3f46ff, 0xd4d4d8ff},
    {ThemeColor::TitleBarBackground, "title_bar.background", 0xffffffff, 0x18181bff},
    {ThemeColor::TitleBarBorder, "title_bar.border", 0xe4e4e7ff, 0x27272aff},
    {ThemeColor::SidebarBackground, "sidebar.background", 0xfafafaff, 0x18181bff},
    {ThemeColor::SidebarBorder, "sidebar.border", 0xe4e4e7ff, 0x27272aff},
    {ThemeColor::SidebarAccentBackground, "sidebar.accent.background", 0xf4f4f5ff, 0x27272aff},
    {ThemeColor::DangerBackground, "danger.background", 0xef4444ff, 0xdc2626ff},
    {ThemeColor::DangerForeground, "danger.foreground", 0xffffffff, 0xfafafaff},
    {ThemeColor::DangerHoverBackground, "danger.hover.background", 0xf05252ff, 0xe53e3eff},
    {ThemeColor::DangerActiveBackground, "danger.active.background", 0xdc2626ff, 0xb91c1cff},
    {ThemeColor::ButtonDangerBackground, "button.danger.background", 0xef4444ff, 0xdc2626ff},
    {ThemeColor::ButtonDangerForeground, "button.danger.foreground", 0xffffffff, 0xfafafaff},
    {ThemeColor::ButtonDangerHoverBackground, "button.danger.hover.background", 0xf05252ff, 0xe53e3eff},
    {ThemeColor::ButtonDangerActiveBackground, "button.danger.active.background", 0xdc2626ff, 0xb91c1cff},
}};

// Holds when row i describes enumerator i. The array is sized by kThemeColorCount, so a forgotten
// row leaves a zeroed one at the end, with colour 0 and an empty key. With 30 colours and 29 rows,
// row 29 reads as Background and the build stops.
constexpr bool has_every_colour_in_order() {
  for (std::size_t i = 0; i < kDefaultColors.size(); ++i) {
    if (static_cast<std::size_t>(kDefaultColors[i].color) != i || kDefaultColors[i].key.empty()) return false;
  }
  return true;
}
static_assert(has_every_colour_in_order(), "the table of default colours needs one row per ThemeColor, in order");

// The pointer to member picks the column: &DefaultColor::light or &DefaultColor::dark. Each value
// is unpacked from 0xrrggbbaa by rgba.
ThemeColors default_colors(std::uint32_t DefaultColor::*mode) {
  ThemeColors colors;
  for (const DefaultColor& entry : kDefaultColors) colors[static_cast<std::size_t>(entry.color)] = rgba(entry.*mode);
  return colors;
}

// The choice in active() follows this mode and the slot, not the mode stored inside each Theme, so
// a theme installed in the dark slot is used in dark mode whatever its own mode says.
struct KitThemes {
  Theme light;
  Theme dark;
  ThemeMode mode = ThemeMode::Light;
  const Theme& active() const { return mode == ThemeMode::Dark ? dark : light; }
};

KitThemes& kit_themes(App& app) {
  // Checking first keeps a pair that was installed earlier from being overwritten by the defaults.
  if (!app.has_global<KitThemes>()) app.set_global(KitThemes{default_light_theme(), default_dark_theme()});
  return app.global<KitThemes>();
}

}  // namespace

const std::vector<std::string_view>& theme_color_keys() {
  // Built once, on the first call. The views point at the string literals of the table, so they
  // stay valid for the whole run.
  static const std::vector<std::string_view> keys = [] {
    std::vector<std::string_view> out;
    for (const DefaultColor& entry : kDefaultColors) out.push_back(entry.key);
    return out;
  }();
  return keys;
}

Theme::Theme(std::string name, ThemeMode mode, const ThemeColors& colors)
    : name_(std::move(name)), mode_(mode), colors_(colors) {}

// Works on a copy, so an error in the middle of the list drops the partial result and leaves this
// theme untouched. The copy keeps this theme's mode, and a key listed twice ends with its last
// value.
std::expected<Theme, ThemeError> Theme::copy_with(std::string name, const ThemeColorList& replaced) const {
  Theme copy = *this;
  copy.name_ = std::move(name);
  for (const auto& [key, value] : replaced) {
    auto entry = std::ranges::find(kDefaultColors, key, &DefaultColor::key);
    if (entry == kDefaultColors.end()) return std::unexpected(ThemeError{fmt::format("unknown theme colour {}", key)});
    const std::optional<Hsla> color = parse_hex_color(value);
    if (!color) return std::unexpected(ThemeError{fmt::format("bad colour {} for {}", value, key)});
    copy.colors_[static_cast<std::size_t>(entry->color)] = *color;
  }
  return copy;
}

Theme default_light_theme() { return Theme("Default Light", ThemeMode::Light, default_colors(&DefaultColor::light)); }
Theme default_dark_theme() { return Theme("Default Dark", ThemeMode::Dark, default_colors(&DefaultColor::dark)); }

ThemeRegistry::ThemeRegistry() : themes_{default_light_theme(), default_dark_theme()} {}

// Keeps names unique. The new theme takes over the slot of the old one; otherwise it goes to the
// end.
void ThemeRegistry::add(Theme theme) {
  auto same = std::ranges::find(themes_, theme.name(), &Theme::name);
  if (same != themes_.end()) {
    *same = std::move(theme);
  } else {
    themes_.push_back(std::move(theme));
  }
}

// The result points into the vector, so use it before the next add, which may move or overwrite
// the themes. An unknown name gives null.
const Theme* ThemeRegistry::find(std::string_view name) const {
  auto it = std::ranges::find(themes_, name, &Theme::name);
  return it == themes_.end() ? nullptr : &*it;
}

void install_kit_themes(App& app, Theme light, Theme dark) {
  // The mode is read before the global is replaced, so installing new themes while in dark mode
  // stays dark.
  const ThemeMode mode = app.has_global<KitThemes>() ? app.global<KitThemes>().mode : ThemeMode::Light;
  app.set_global(KitThemes{std::move(light), std::move(dark), mode});
  app.refresh_windows();
}

const Theme& active_theme(App& app) { return kit_themes(app).active(); }
Hsla theme_color(App& app, ThemeColor color) { return active_theme(app).color(color); }
ThemeMode theme_mode(App& app) { return kit_themes(app).mode; }

void set_theme_mode(App& app, ThemeMode mode) {
  // Makes sure the global exists before it is updated.
  kit_themes(app);
  app.update_global<KitThemes>([&](KitThemes& themes, App&) { themes.mode = mode; });
  app.refresh_windows();
}

Subscription observe_theme(App& app, std::function<bool(App&)> fn) {
  // Creates the global if needed, so an observer can be registered before anything has read a
  // colour.
  kit_themes(app);
  return app.observe_global<KitThemes>(std::move(fn));
}

}  // namespace ui::kit
