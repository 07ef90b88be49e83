#pragma once

// The About dialog: the brand logo, the application's name and its version, over a window.

#include <string>

#include "ui/element.h"
#include "ui/view_context.h"
#include "ui/window.h"

namespace shell::settings {

inline constexpr float kAboutDialogWidth = 320;
inline constexpr float kAboutLogoSize = 64;

// The dialog's column, in the current language at every draw.
ui::AnyElement about_dialog_content(const std::string& display_name, ui::ViewContext& cx);

// Opens the dialog over `window`; it closes as the kit's dialogs do.
void open_about_dialog(ui::Window& window, std::string display_name);

}  // namespace shell::settings
