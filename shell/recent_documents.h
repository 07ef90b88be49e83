#pragma once

// The editor's recent-documents list as the documents, the start screen and the settings change
// it: each change is saved to the data folder at once; a failed save is dropped, and the list in
// memory keeps the change.

#include <filesystem>

#include "editor/editor.h"
#include "ui/app.h"

namespace shell {

// After an open or a save under `path`: remembered with the recent_limit preference (10 without a
// preferences object), then saved.
void add_recent_file(sound_app::editor::Editor& e, const std::filesystem::path& path,
                     sound_app::editor::EditorContext& cx);

// On the current editor, saved and redrawn (a save even when nothing changed); nothing without
// an editor. `path` is taken as given.
void forget_recent_file(ui::App& app, const std::filesystem::path& path);
void clear_recent_files(ui::App& app);

}  // namespace shell
