#pragma once

// The eight menus of the menu bar, built anew from the current language and the state
// they show: the ticks of six preferences, the appearance, and AI Connect when its session
// exists.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/menu_bar.h"

namespace ui {
class App;
}

namespace sound_app::app {

// Whose words and items the menus take: macOS's, or a Linux desktop's, which has no way to hide
// other applications or show them again (platform/app_hiding.h) and names some menus in its
// own words (in German "Datei" for the File menu, where macOS says "Ablage").
enum class MenuForm : std::uint8_t { Mac, Desktop };
#ifdef __APPLE__
inline constexpr MenuForm kPlatformMenuForm = MenuForm::Mac;
#else
inline constexpr MenuForm kPlatformMenuForm = MenuForm::Desktop;
#endif

struct MenuState {
  MenuForm form = kPlatformMenuForm;
  std::string display_name;
  bool advanced = false;
  bool snap = true;
  bool ripple = false;
  bool loop_playback = false;
  bool metronome = false;
  bool spectrum = false;
  std::uint8_t appearance = 0;        // 0 system, 1 light, 2 dark
  std::optional<bool> ai_connect_on;  // none: no AI Connect session
};

// The menus for `state`, titled in the current language.
std::vector<ui::MenuBarMenu> app_menu_model(const MenuState& state);

// What the app shows now: the descriptor's name, the preferences (their defaults when none
// are installed) and the appearance setting. AI Connect joins when its session exists.
MenuState current_menu_state(ui::App& app);

// Builds the menus from the current state and sets them.
void build_app_menus(ui::App& app);

}  // namespace sound_app::app
