#pragma once

// An editor window on the user-interface layer: the window opened with its editor as the root
// view, and what the editor's set-up uses of the window and the application around it.

#include <expected>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "ui/app.h"
#include "ui/error.h"
#include "ui/window.h"

namespace sound_app::app {

struct OpenedEditor {
  ui::WindowHandle window;
  ui::Entity<editor::Editor> editor;
};

// Installs `guard` as the window's close check. Once the quit is confirmed the window closes
// without asking: its work is kept already, and a second review would hold the quit up.
void guard_window_close(ui::App& app, ui::WindowHandle window, std::function<bool()> guard);

// Opens a window with `options` and sets its editor up with `recent_files`; the window's
// error when it cannot open. `rebuild_menus` rebuilds the menu bar.
[[nodiscard]] std::expected<OpenedEditor, ui::Error> open_editor_window(ui::App& app, const ui::WindowOptions& options,
                                                                       shell::prefs::RecentFiles recent_files,
                                                                       std::function<void(ui::App&)> rebuild_menus);

}  // namespace sound_app::app
