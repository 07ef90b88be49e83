#pragma once

// The strip under the transport: where the cursor, the selection or the selected clip lies, a
// hint, and chips while a job or a transcription runs on the document or media are missing.

#include <string>

#include "document/history/document_tab.h"
#include "editor/editor.h"

namespace sound_app::editor {

inline constexpr float kStatusBarHeight = 28;

// "Listening {n}%" with the progress in whole percent, a half going to the even neighbour.
std::string listening_text(float progress);
// The running job's progress beside its busy chip: "{n}%" in the same whole percent.
std::string job_progress_text(float progress);

ui::AnyElement render_status_bar(const Editor& editor, const document::DocumentTab& tab, ui::ViewContext& cx,
                                 EditorContext& self);

}  // namespace sound_app::editor
