#pragma once

// The checks every tool call passes before its own: the editor window, the
// arguments read into the tool's record, then the document the tool needs.

#include <expected>

#include "ai_connect/arg_records.h"
#include "ai_connect/document_need.h"
#include "ai_connect/tool_editor.h"
#include "ai_connect/tool_reply.h"
#include "ai_connect/tools.h"
#include "base/json/value.h"

namespace sound_app::ai {

// `failed` "The app's window is not open."
ai_connect::ToolError window_not_open();

template <class Record>
struct CheckedCall {
  Record args;
  const document::DocumentTab* tab;  // null only for a tool that needs no document
};

template <ArgumentRecord Record>
[[nodiscard]] std::expected<CheckedCall<Record>, ai_connect::ToolError> check_call(const ToolSpec& tool,
                                                                                  const base::json::Value& args,
                                                                                  const ToolEditor& editor) {
  auto record = parse_tool_args<Record>(args);
  if (!record) {
    return std::unexpected(std::move(record.error()));
  }
  const auto tab = check_document(document_need(tool.name), tab_in_view(editor));
  if (!tab) {
    return std::unexpected(tab.error());
  }
  return CheckedCall<Record>{std::move(*record), *tab};
}

}  // namespace sound_app::ai
