/*
 * Looks up the active tab for a constant or a mutable editor through one template, which gives
 * nullptr without an active index or with one past the list.
 */
#include "ai_connect/tool_editor.h"

namespace sound_app::ai {

namespace {

template <class Tab>
Tab* active_of(std::span<Tab> tabs, std::optional<std::size_t> active) {
  return active && *active < tabs.size() ? &tabs[*active] : nullptr;
}

}  // namespace

const document::DocumentTab* tab_in_view(const ToolEditor& editor) {
  return active_of(editor.tabs(), editor.active_index());
}

document::DocumentTab* tab_in_view(ToolEditor& editor) {
  return active_of(editor.tabs_to_edit(), editor.active_index());
}

}  // namespace sound_app::ai
