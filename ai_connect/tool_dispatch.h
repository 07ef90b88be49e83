#pragma once

// One tool call on the editor in view, whatever the tool: an answer, a
// question for the user, work for a background thread, or a refusal. The
// dispatcher never changes a document itself.

#include <variant>

#include "ai_connect/change_tools.h"
#include "ai_connect/query_tools.h"

namespace sound_app::ai {

using ToolOutcome =
    std::variant<ai_connect::ToolOutput, ChangeAsk, BackgroundQuery, MeasureThenAsk, ai_connect::ToolError>;

// The tool is chosen by the row's name; its kind is not read.
ToolOutcome run_ai_tool(const ToolSpec& tool, const base::json::Value& args, const ToolEditor* editor);

}  // namespace sound_app::ai
