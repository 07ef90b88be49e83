#pragma once

// The seven query tools: they read the editor in view and never change or ask.
// Five answer at once; the two measurements hand back work for a background
// thread, whose result is the call's answer.

#include <functional>
#include <variant>

#include "ai_connect/tool_editor.h"
#include "ai_connect/tool_reply.h"
#include "ai_connect/tools.h"
#include "base/json/value.h"

namespace sound_app::ai {

// Runs off the main thread on inputs it owns; never touches the editor.
using BackgroundQuery = std::move_only_function<ai_connect::ToolReply()>;

using QueryOutcome = std::variant<ai_connect::ToolOutput, ai_connect::ToolError, BackgroundQuery>;

// In this order: the editor window (`editor` null: "The app's window is not
// open."), the tool by its row's name (a name that is no query: `unknown_tool`),
// the arguments, the document in view and its kind, then the values.
QueryOutcome run_query_tool(const ToolSpec& tool, const base::json::Value& args, const ToolEditor* editor);

}  // namespace sound_app::ai
