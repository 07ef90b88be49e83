#pragma once

// Runs the queued tool calls strictly one after another on the main thread:
// finds the tool, refuses changes while the editor window waits for the user,
// runs it, asks the user about a change with a time limit, lets the editor
// apply an allowed one, then logs the outcome and sends the one reply the call
// is owed.

#include <chrono>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "ai_connect/session.h"

namespace shell::ai {

inline constexpr std::chrono::seconds kApprovalTimeout{120};
inline constexpr std::size_t kQuestionTextLimit = 200;
inline constexpr float kApprovalWidth = 480;

// The answer to a call that AI Connect was turned off under.
sound_app::ai_connect::ToolError turned_off_error();

// Starts the first queued call unless one runs.
void run_next_call(Session& session, ui::Context<Session>& cx);

// `busy` while the editor window shows a dialog still open, else nothing.
std::optional<sound_app::ai_connect::ToolError> busy_error(ui::App& app, const sound_app::ai::ToolHost& host);

// The first 200 characters and "…" for a longer text; a shorter one whole.
std::string shorten_text(std::string_view text);

}  // namespace shell::ai
