#pragma once

// The editor start-up: the last step of the launch, which turns the running but empty
// application into the editor and opens its first window.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/launch_requests.h"
#include "base/channel.h"
#include "editor/editor.h"
#include "prefs/startup_state.h"
#include "ui/app.h"
#include "ui/geometry.h"
#include "ui/window.h"

namespace sound_app::app {

// What the app host hands over.
struct EditorStartUp {
  shell::prefs::Preferences preferences;
  shell::prefs::RecentFiles recent;
  std::optional<shell::prefs::WindowState> window;  // carried along, never places the window
  std::vector<std::filesystem::path> documents;
  base::Receiver<OpenRequest> open_requests;
  // Whether the process arguments hold "--demo".
  bool open_demo = false;
};

inline constexpr ui::Size kFirstWindowSize{1440, 900};
inline constexpr ui::Size kFirstWindowMinimum{1000, 620};

// The first window's options on a primary screen whose available size is `screen`: 1440 by 900
// and the 1000 by 620 minimum, each side no larger than the screen, centred, titled with the
// display name, carrying the bundle identifier.
ui::WindowOptions first_window_options(ui::Size screen);

// What the start-up uses of the application around it; the program's own by default.
struct StartUpNeighbours {
  // The available size of the primary screen.
  std::function<ui::Size()> primary_screen;
  std::function<void(ui::App&)> build_menus;
  std::function<void(ui::App&)> register_local_models;
  // Brings the application to the front.
  std::function<void(ui::App&, ui::WindowHandle)> activate;
};
StartUpNeighbours program_start_up_neighbours();

void editor_start_up(EditorStartUp start, ui::App& app, const StartUpNeighbours& neighbours);

}  // namespace sound_app::app
