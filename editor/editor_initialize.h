#pragma once

#include <memory>
#include <string>
#include <vector>

#include "editor/editor.h"
#include "editor/tasks/editor_tick.h"

namespace sound_app::editor {

inline constexpr std::chrono::nanoseconds kEditorTickPeriod{40'000'000};

// Sets up the editor of a new window as an entity of the app: observes the preferences and (when it exists)
// the AI Connect session, starts the tick, installs the close guard, creates the start
// screen, builds the favourites list (presets, then the user's), creates the editor's
// tour, learn panel and job registry and fills the record. Every registration holds the
// editor weakly and does nothing once it is gone. Never fails.
ui::Entity<Editor> editor_initialize(ui::App& app, EditorNeighbours& neighbours,
                                     shell::prefs::RecentFiles recent_files);

}  // namespace sound_app::editor
