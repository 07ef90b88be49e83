#pragma once

// The application global that names the first editor window's editor, and the lookup that the
// shell's commands, settings and start screen use to reach it.

#include <optional>

#include "editor/editor.h"
#include "ui/app.h"

namespace shell {

struct CurrentEditor {
  ui::WeakEntity<sound_app::editor::Editor> editor;
};

// The editor recorded in CurrentEditor while it lives; none before the first window opened and
// after its editor has gone.
std::optional<ui::Entity<sound_app::editor::Editor>> current_editor(ui::App& app);

}  // namespace shell
