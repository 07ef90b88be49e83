#pragma once

// What happens to a window as a whole: its appearance (light or dark) and its activation. The
// window's host reports the changes; views observe them. The app's appearance setting follows
// the system or forces light or dark.

#include "ui/app.h"
#include "ui/platform.h"

#include <functional>

namespace ui {

enum class AppAppearance : std::uint8_t { Follow, Light, Dark };

AppAppearance app_appearance(App& app);
// Every window draws again and the windows' appearance observers run.
void set_app_appearance(App& app, AppAppearance appearance);
// The forced appearance, or the system's for the window.
WindowAppearance effective_appearance(Window& window);

Subscription observe_window_appearance(Window& window, std::function<void(ViewContext&)> fn);
Subscription observe_window_activation(Window& window, std::function<void(bool active, ViewContext&)> fn);

// Called by the window's host.
void window_appearance_changed(Window& window);
void window_activation_changed(Window& window, bool active);

}  // namespace ui
