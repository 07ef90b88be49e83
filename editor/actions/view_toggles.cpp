// The switches of how documents show and edit that live in the preferences: the spectrogram,
// snapping and closing gaps. Each is stored at once and shows in the menus.

#include "editor/editor.h"
#include "prefs/preferences_update.h"

namespace sound_app::editor {
namespace {

void flip_preference(Editor& editor, bool ::shell::prefs::Preferences::*flag, EditorContext& cx) {
  ::shell::prefs::update_preferences(cx.app(), [flag](::shell::prefs::Preferences& p) { p.*flag = !(p.*flag); });
  editor.operations->rebuild_menu_bar();
  cx.notify();
}

}  // namespace

void Editor::toggle_spectrum(EditorContext& cx) { flip_preference(*this, &::shell::prefs::Preferences::spectrum, cx); }
void Editor::toggle_snap(EditorContext& cx) { flip_preference(*this, &::shell::prefs::Preferences::snap, cx); }
void Editor::toggle_ripple(EditorContext& cx) { flip_preference(*this, &::shell::prefs::Preferences::ripple, cx); }

}  // namespace sound_app::editor
