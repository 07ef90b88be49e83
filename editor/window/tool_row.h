#pragma once

// The top bar's context tools: for a single file the spectrum and its tools, the channel
// switches, the spectral edits or the one-step fix with its before/after switch; for a session
// the track, clip, snapping and mixdown tools. With them a one-line summary of the document.

#include <cstdint>
#include <string>
#include <vector>

#include "document/history/document_tab.h"
#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/icons.h"

namespace sound_app::editor {

struct ToolRow {
  std::vector<ui::AnyElement> items;
  std::string summary;
};

// Where the tab stands to its "Fix my recording" step.
enum class FixCompareState : std::uint8_t {
  Before = 0,  // the fix is the next, undone step
  After = 1,   // the fix is the current step
  None = 2,
};

// The fix step is recognised by its label in the current language; the first step never is.
FixCompareState fix_compare_state(const document::DocumentTab& tab);

// One tool's look: icon and label, the selected background when `selected`. The caller adds
// the tooltip and the click.
ui::Div tool_button(std::string id, ui::IconId icon, std::string_view label, bool selected, ui::ViewContext& cx);

// "48 kHz", "44.1 kHz".
std::string rate_text(std::uint32_t rate);
// "Stereo, 44.1 kHz, 3:07" or "4 tracks, 48 kHz".
std::string document_summary(const document::DocumentTab& tab);

}  // namespace sound_app::editor
