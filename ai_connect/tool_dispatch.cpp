/*
 * Routes a tool call by name to the query side or the change side and widens the narrower variant
 * that comes back to ToolOutcome.
 */
#include "ai_connect/tool_dispatch.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace sound_app::ai {

namespace {

// A name not listed here goes to plan_change_tool, so a new query tool must be added.
constexpr std::array<std::string_view, 7> kQueryNames = {
    "app_status", "list_tracks", "list_clips", "list_markers", "list_effects", "get_loudness", "get_peaks",
};

template <class Outcome>
ToolOutcome widened(Outcome outcome) {
  return std::visit([](auto&& value) -> ToolOutcome { return std::move(value); }, std::move(outcome));
}

}  // namespace

ToolOutcome run_ai_tool(const ToolSpec& tool, const base::json::Value& args, const ToolEditor* editor) {
  if (std::ranges::find(kQueryNames, tool.name) != kQueryNames.end()) {
    return widened(run_query_tool(tool, args, editor));
  }
  return widened(plan_change_tool(tool, args, editor));
}

}  // namespace sound_app::ai
