#pragma once

// The editor window's title bar: home, the document's title and its undo and redo while a
// document is open, the workspace switch, and at the right the AI Connect chip, the mode
// switch, help and export.

#include <string>
#include <string_view>

#include "ai_connect/session.h"
#include "document/history/document_tab.h"
#include "editor/editor.h"
#include "ui/color.h"
#include "widgets/chrome/title_bar.h"

namespace sound_app::editor {

// "Working…" while a job runs, then "Not saved yet"/"Saved" at the saved step, else "Kept
// safe"/"Edited".
std::string_view save_state_text(const document::DocumentTab& tab);
// "Undo {step}" naming the current step, or "Undo" at the first; "Redo {step}" naming the next
// step, or "Redo" at the last.
std::string undo_tip(const document::History& history);
std::string redo_tip(const document::History& history);

// What the AI Connect chip says of the session's first connection, and its dot's colour: the
// working colour during a tool call, the connected one with a connection, else the waiting one.
std::string ai_connect_label(const ::shell::ai::Session& session);
ui::Hsla ai_connect_colour(const ::shell::ai::Session& session, ui::App& app);

ui::chrome::TitleBar editor_title_bar(const Editor& editor, ui::ViewContext& cx, EditorContext& self);

}  // namespace sound_app::editor
