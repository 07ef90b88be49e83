#include <string>

#include "actions/action_types.h"
#include "actions/key_contexts.h"
#include "editor/editor.h"
#include "prefs/preferences_update.h"
#include "ui/kit/root.h"
#include "ui/kit/theme.h"
#include "widgets/chrome/title_bar.h"

namespace sound_app::editor {
namespace {

// The window's title bar; the menus are the menu bar's, on every system.
ui::chrome::TitleBar editor_title_bar() {
  ui::chrome::TitleBar bar;
  bar.compact_menu = true;
  bar.keep_centre = true;
  return bar;
}

void set_appearance_preference(actions::Appearance appearance, ui::App& app) {
  ::shell::prefs::update_preferences(app, [appearance](::shell::prefs::Preferences& next) { next.appearance = appearance; });
}

}  // namespace

ui::AnyElement Editor::render(ui::ViewContext& cx, EditorContext& self) {
  // The kit's root is the view's own root, so that its commands and keys work before anything
  // has the focus.
  ui::Div root = ui::kit::root()
      .id("sound-editor")
      .key_context(std::string(actions::kSoundEditorContext))
      .bg(ui::kit::theme_color(cx.app(), ui::kit::ThemeColor::Background))
      .on_action<::shell::Minimize>([](const ::shell::Minimize&, ui::EventContext& e) { e.window().minimize(); })
      .on_action<::shell::ZoomWindow>([](const ::shell::ZoomWindow&, ui::EventContext& e) { e.window().zoom(); })
      .on_action<::shell::SetAppearance>([](const ::shell::SetAppearance& action, ui::EventContext& e) {
        set_appearance_preference(action.payload(), e.app());
      })
      .flex_col()
      .child(editor_title_bar().into_any_element())
      .child(ui::div().id("sound-area").key_context(std::string(actions::kSoundAreaContext)).w_full().flex_1());
  return add_action_listeners(std::move(root), self).into_any_element();
}

}  // namespace sound_app::editor
