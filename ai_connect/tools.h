#pragma once

// The one table of the tools an assistant can call, in the order they are listed.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "ai_connect/tool_args.h"
#include "base/json/value.h"

namespace sound_app::ai {

enum class ToolKind : std::uint64_t { Query = 0, Change = 1, Export = 3 };

struct ToolSpec {
  std::string_view name;
  std::string_view title;
  std::string_view description;
  const ArgRecord* args;
  ToolKind kind;

  // The JSON Schema of the tool's arguments, built anew on every call.
  base::json::Value input_schema() const { return tool_input_schema(*args); }
};

extern const std::array<ToolSpec, 13> TOOLS;

// The row whose name equals `name` byte for byte, or nullptr.
const ToolSpec* find_tool(std::string_view name);

}  // namespace sound_app::ai
