#pragma once

// What each tool needs of the document in view, and the refusals when that is
// missing or of the wrong kind.

#include <expected>
#include <string_view>

#include "ai_connect/tool_reply.h"
#include "document/history/document_tab.h"

namespace sound_app::ai {

enum class DocumentNeed { Nothing, Session, File, Any };

// The need of the tool of this name; Nothing for a name that is no tool.
DocumentNeed document_need(std::string_view tool);

// The tab when it meets the need: `no_document` when nothing is in view, then
// `invalid_arguments` for the wrong kind. Nothing is needed: the tab, maybe nullptr.
[[nodiscard]] std::expected<const document::DocumentTab*, ai_connect::ToolError> check_document(
    DocumentNeed need, const document::DocumentTab* tab);

}  // namespace sound_app::ai
