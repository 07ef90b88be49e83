/*
 * Two fixed tables pair keystroke texts with actions and contexts, and key_bindings_from parses
 * them into the bindings that the register functions add to the application's keymap, one batch
 * for a table. The editor's rows are tied to one of two key contexts, while the application's rows
 * leave the context empty. A table is built on the first call for it and then shared by reference.
 * A text that fails to parse ends the program, so a mistake in a row shows as soon as its table is
 * registered.
 */
#include "app/key_bindings.h"

#include "actions/action_types.h"
#include "actions/key_contexts.h"

#include <cstdio>
#include <cstdlib>

namespace sound_app::app {
namespace {

// Pairs the texts with a default-made action of type A, so an action listed here must be
// constructible without arguments. The texts are kept as views and must outlive the table; string
// literals do.
template <typename A>
KeyBindingText row(std::string_view keystrokes, std::string_view context) {
  return {keystrokes, std::make_shared<const A>(), context};
}

// The table's texts are fixed; one that fails to parse is a programming error.
[[noreturn]] void stop_start_up() {
  std::fputs("called `Result::unwrap()` on an `Err` value\n", stderr);
  std::abort();
}

}  // namespace

// Keys pressed without cmd are bound in the area context alone, so a plain "l" or "space" matches
// nothing where just the editor context applies. An action may have several rows: ZoomIn answers
// to cmd-= in the editor context and to = and + in the area.
const std::vector<KeyBindingText>& editor_key_binding_table() {
  constexpr std::string_view editor = actions::kSoundEditorContext;
  constexpr std::string_view area = actions::kSoundAreaContext;
  static const std::vector<KeyBindingText> table = {
      row<sound::NewFile>("cmd-n", editor),
      row<sound::NewSession>("cmd-shift-n", editor),
      row<sound::Open>("cmd-o", editor),
      row<sound::Save>("cmd-s", editor),
      row<sound::SaveAs>("cmd-shift-s", editor),
      row<sound::Export>("cmd-shift-e", editor),
      row<sound::ShowStart>("cmd-shift-h", editor),
      row<sound::Undo>("cmd-z", editor),
      row<sound::Redo>("cmd-shift-z", editor),
      row<sound::Cut>("cmd-x", area),
      row<sound::Copy>("cmd-c", area),
      row<sound::Paste>("cmd-v", area),
      row<sound::MixPaste>("cmd-shift-v", area),
      row<sound::Crop>("cmd-t", area),
      row<sound::Silence>("cmd-l", area),
      row<sound::SelectAll>("cmd-a", area),
      row<sound::Deselect>("cmd-shift-a", area),
      row<sound::Split>("cmd-k", area),
      row<sound::ZoomIn>("cmd-=", editor),
      row<sound::ZoomOut>("cmd--", editor),
      row<sound::Record>("cmd-r", editor),
      row<sound::Delete>("backspace", area),
      row<sound::Delete>("delete", area),
      row<sound::PlayPause>("space", area),
      row<sound::Record>("shift-space", area),
      row<sound::GoStart>("home", area),
      row<sound::GoEnd>("end", area),
      row<sound::Back>("left", area),
      row<sound::Forward>("right", area),
      row<sound::ToggleLoop>("l", area),
      row<sound::AddMarker>("m", area),
      row<sound::ZoomIn>("=", area),
      row<sound::ZoomIn>("+", area),
      row<sound::ZoomOut>("-", area),
      row<sound::ZoomAll>("\\", area),
      row<sound::CaptureNoise>("shift-p", area),
      row<sound::ToggleSpectrum>("shift-d", area),
      row<sound::WaveView>("9", area),
      row<sound::MixView>("0", area),
      row<sound::TogglePanels>("tab", area),
      row<sound::Cancel>("escape", area),
  };
  return table;
}

// These rows hold for the application as a whole, so their context is empty and they match without
// a sound editor having the focus.
const std::vector<KeyBindingText>& app_key_binding_table() {
  static const std::vector<KeyBindingText> table = {
      row<shell::OpenSettings>("cmd-,", ""), row<shell::CloseDocument>("cmd-w", ""),
      row<shell::Quit>("cmd-q", ""),         row<shell::Minimize>("cmd-m", ""),
      row<shell::Hide>("cmd-h", ""),         row<shell::HideOthers>("alt-cmd-h", ""),
  };
  return table;
}

// Keeps the table's order in the result. The row's action is passed by reference and stays owned
// by the table.
std::vector<ui::KeyBinding> key_bindings_from(std::span<const KeyBindingText> table) {
  std::vector<ui::KeyBinding> bindings;
  for (const KeyBindingText& row : table) {
    auto binding = ui::KeyBinding::make(row.keystrokes, *row.action, row.context);
    // Stopping here keeps a shortcut from going missing unnoticed, since a skipped row would leave
    // no trace.
    if (!binding) stop_start_up();
    bindings.push_back(std::move(*binding));
  }
  return bindings;
}

std::vector<ui::KeyBinding> editor_key_bindings() { return key_bindings_from(editor_key_binding_table()); }

void register_editor_key_bindings(ui::App& app) { ui::add_key_bindings(app, editor_key_bindings()); }

// Goes in as a batch of its own, apart from the editor's, so either can be registered without the
// other.
void register_app_key_bindings(ui::App& app) {
  ui::add_key_bindings(app, key_bindings_from(app_key_binding_table()));
}

}  // namespace sound_app::app
