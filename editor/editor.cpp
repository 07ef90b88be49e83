#include "editor/editor.h"

#include <algorithm>

#include "engine/play/recording.h"
#include "ui/window.h"

namespace sound_app::editor {

Editor::~Editor() { play::close_take_at_teardown(play); }

void Editor::rebuild_menus_later(EditorContext& cx) {
  operations->rebuild_menu_bar();
  tile_cache.clear();
  cx.notify();
}

void Editor::apply_appearance_later(EditorContext& cx) {
  operations->apply_appearance();
  tile_cache.clear();
  cx.notify();
}

bool Editor::all_tabs_settled() const {
  return std::ranges::all_of(tabs, [](const document::DocumentTab& tab) { return tab.clean() || tab.journal_current; });
}

bool Editor::on_close_request(EditorContext& cx) {
  // A running take is finished first: a session's take becomes a clip, which the review then
  // asks about, and a new document's take is a whole file in its folder.
  finish_take_before_closing(cx);
  if (all_tabs_settled()) return true;
  review_unsaved_tabs({}, [](Editor& e, EditorContext& c) {
    if (ui::Window* w = c.app().find_window(e.window.id)) w->request_close();
  }, cx);
  return false;
}

}  // namespace sound_app::editor
