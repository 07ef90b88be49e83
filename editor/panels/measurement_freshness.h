#pragma once

// The one rule that keeps the active tab's loudness figures fresh, for the Fixes page and for
// whatever else shows them: a single file is measured whole when its analysis is missing, of
// another revision or of part of it; a session's mix when its analysis is of another revision.
// A revision whose measurement failed is not measured again.

#include "editor/editor.h"

namespace sound_app::editor::panels {

// The file analysis was made for the current revision over frame 0 to the current length.
bool analysis_covers_whole_file(const document::DocumentTab& tab);

// Starts at most one measurement of the active tab, through the editor's operations.
void keep_measurements_fresh(Editor& editor, EditorContext& cx);

}  // namespace sound_app::editor::panels
