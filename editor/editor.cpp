#include "editor/editor.h"

namespace sound_app::editor {

void TileCache::clear() {
  for (auto& [key, image] : entries) pending_release.push_back(std::move(image));
  entries.clear();
  used_bytes = 0;
  ++generation;
}

void Editor::rebuild_menus() {
  operations->rebuild_menu_bar();
  tile_cache.clear();
  operations->refresh();
}

void Editor::reapply_appearance() {
  operations->apply_appearance();
  tile_cache.clear();
  operations->refresh();
}

bool Editor::on_close_request() {
  if (operations->all_tabs_settled()) return true;
  operations->review_unsaved_tabs();
  return false;
}

}  // namespace sound_app::editor
