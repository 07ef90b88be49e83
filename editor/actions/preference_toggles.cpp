// The commands that flip one preference: loop playback, the metronome, snapping, ripple
// editing and the spectrogram. Each stores the flipped copy, then tells what follows it.

#include "editor/editor.h"
#include "prefs/preferences_update.h"

namespace sound_app::editor {
namespace {

using ::shell::prefs::Preferences;

void flip(bool Preferences::*flag, EditorContext& cx) {
  ::shell::prefs::update_preferences(cx.app(), [flag](Preferences& next) { next.*flag = !(next.*flag); });
}

}  // namespace

void Editor::toggle_loop(EditorContext& cx) {
  flip(&Preferences::loop_playback, cx);
  update_loop(cx);
  operations->rebuild_menu_bar();
  cx.notify();
}

void Editor::toggle_metronome(EditorContext& cx) {
  flip(&Preferences::metronome, cx);
  operations->rebuild_menu_bar();
  set_click_track(cx);
  cx.notify();
}

void Editor::toggle_snap(EditorContext& cx) {
  flip(&Preferences::snap, cx);
  operations->rebuild_menu_bar();
}

void Editor::toggle_ripple(EditorContext& cx) {
  flip(&Preferences::ripple, cx);
  operations->rebuild_menu_bar();
}

void Editor::toggle_spectrum(EditorContext& cx) {
  flip(&Preferences::spectrum, cx);
  operations->rebuild_menu_bar();
  cx.notify();
}

}  // namespace sound_app::editor
