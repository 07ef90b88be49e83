#include "ai_connect/tool_editor.h"

namespace sound_app::ai {

const document::DocumentTab* tab_in_view(const ToolEditor& editor) {
  const std::span<const document::DocumentTab> tabs = editor.tabs();
  const std::optional<std::size_t> active = editor.active_index();
  return active && *active < tabs.size() ? &tabs[*active] : nullptr;
}

}  // namespace sound_app::ai
