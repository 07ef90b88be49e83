/*
 * Builds the whole menu bar as plain data and hands it to the user interface. current_menu_state
 * gathers what the menus depend on, app_menu_model turns that into menus through one function per
 * menu, and build_app_menus joins the two and installs the result. The menu functions read no
 * preferences themselves, only the MenuState and the texts of the current language, so the same
 * state and language give the same menus. Ticks are values copied at build time, so a later change
 * shows only after another build.
 */
#include "app/app_menus.h"

#include <array>

#include "actions/action_types.h"
#include "ai_connect/session.h"
#include "app/shell_app.h"
#include "base/fill_placeholders.h"
#include "dsp/rack/rack_effect_id.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"
#include "ui/app.h"
#include "widgets/appearance.h"

namespace sound_app::app {

namespace {

using ui::MenuBarItem;
using ui::MenuBarMenu;

// The group of every rack effect identifier, and the first identifier of each group.
constexpr std::array<std::uint8_t, 32> kEffectGroups = {0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 2,
                                                        2, 2, 2, 2, 3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 4, 4};
// These are indices into kEffectGroups and must follow it: group 1 begins at 7 because entries 0
// to 6 belong to group 0. A value set too high would drop the effects before it from the menu.
constexpr std::array<std::uint8_t, 5> kFirstOfGroup = {0, 7, 15, 20, 25};

// The title is copied into a string of the item's own. A switch that is off passes the same false
// as a plain command, so a new switch needs its state given here or it will not show a tick.
MenuBarItem item(std::string_view title, const ui::Action& action, bool checked = false) {
  return MenuBarItem::with_action(std::string(title), action, checked);
}

// Puts the product's name where the text has its "app" placeholder, so each language decides where
// the name stands in the sentence.
std::string with_app(std::string_view text, const std::string& display_name) {
  return ui::fill_placeholders(text, {{"app", display_name}});
}

// The text of the form: macOS's own, or the desktop's.
std::string_view worded(MenuForm form, std::string_view mac, std::string_view desktop) {
  return form == MenuForm::Mac ? mac : desktop;
}

// The list is built in two stages because the items between Hide and Quit depend on the form. Both
// forms get Hide itself and the services entry.
MenuBarMenu application_menu(const MenuState& state) {
  const auto& shell = l10n::texts<l10n::ShellTexts>();
  MenuBarMenu menu{state.display_name,
                   {item(with_app(shell.about_app, state.display_name), shell::About()),
                    item(shell.settings_ellipsis, shell::OpenSettings()),
                    item(shell.check_for_updates_ellipsis, shell::CheckForUpdates()),
                    item(shell.contact_support_ellipsis, shell::ContactSupport()), MenuBarItem::separator(),
                    MenuBarItem::services(std::string(shell.services)), MenuBarItem::separator(),
                    item(with_app(shell.hide_app, state.display_name), shell::Hide())}};
  // Only the Mac form gets these two, since a desktop cannot hide or show other applications. They
  // have to be added before the separator and Quit to keep Quit last.
  if (state.form == MenuForm::Mac) {
    menu.items.push_back(item(shell.hide_others, shell::HideOthers()));
    menu.items.push_back(item(shell.show_all, shell::ShowAll()));
  }
  menu.items.push_back(MenuBarItem::separator());
  menu.items.push_back(item(with_app(shell.quit_app, state.display_name), shell::Quit()));
  return menu;
}

// Only the menu's title differs between the forms; the items are the same in both. Close is an
// application-wide action from the shell namespace, while the others here belong to the editor.
MenuBarMenu file_menu(const MenuState& state) {
  const auto& editor = l10n::texts<l10n::EditorTexts>();
  const auto& shell = l10n::texts<l10n::ShellTexts>();
  return {std::string(worded(state.form, shell.menu_file, shell.menu_file_desktop)),
          {item(editor.new_audio_file, sound::NewFile()), item(editor.new_session, sound::NewSession()),
           item(editor.start_screen, sound::ShowStart()), item(editor.open_ellipsis, sound::Open()),
           item(editor.open_demo_session, sound::OpenDemo()), MenuBarItem::separator(),
           item(shell.close, shell::CloseDocument()), item(editor.save, sound::Save()),
           item(editor.save_as_ellipsis, sound::SaveAs()), MenuBarItem::separator(),
           item(editor.export_title, sound::Export()), item(editor.file_info_ellipsis, sound::FileInfo()),
           item(editor.mix_to_new_file, sound::MixToFile()), item(editor.batch_ellipsis, sound::Batch()),
           MenuBarItem::separator(), item(editor.import_markers_ellipsis, sound::ImportMarkers()),
           item(editor.export_markers_ellipsis, sound::ExportMarkers())}};
}

// Takes no state, because none of these items has a tick or a wording that depends on the form.
// Nothing here greys an item out either: Undo or Paste is listed whether or not it can act. Some
// labels differ from their actions, as with paste_over, which sends MixPaste.
MenuBarMenu edit_menu() {
  const auto& editor = l10n::texts<l10n::EditorTexts>();
  return {std::string(editor.menu_edit),
          {item(editor.undo, sound::Undo()), item(editor.redo, sound::Redo()), MenuBarItem::separator(),
           item(editor.cut, sound::Cut()), item(editor.copy, sound::Copy()), item(editor.paste, sound::Paste()),
           item(editor.paste_over, sound::MixPaste()), item(editor.delete_selection, sound::Delete()),
           item(editor.keep_only_selection, sound::Crop()), MenuBarItem::separator(),
           item(editor.make_silent, sound::Silence()), item(editor.insert_second_of_silence, sound::InsertSilence()),
           item(editor.generate_ellipsis, sound::Generate()), item(editor.convert_ellipsis, sound::Convert()),
           MenuBarItem::separator(), item(editor.select_all, sound::SelectAll()),
           item(editor.deselect, sound::Deselect()), item(editor.add_marker, sound::AddMarker())}};
}

// Collects the effects of one group, in the order of their identifiers. The group must be below 5,
// as it indexes kFirstOfGroup unchecked, and the language's effect_groups needs a title at the
// same position.
MenuBarItem effect_group_submenu(std::size_t group) {
  const auto& editor = l10n::texts<l10n::EditorTexts>();
  std::vector<MenuBarItem> effects;
  // The scan starts at the group's first identifier but runs to the end of the table, and the test
  // inside picks the members. For group 2 it starts at 15, takes 15 to 19 and passes over 20 to
  // 31.
  for (std::size_t id = kFirstOfGroup[group]; id < kEffectGroups.size(); ++id) {
    if (kEffectGroups[id] == group) {
      // The cast relies on the RackEffectId values being numbered as the table's positions. The
      // identifier travels inside the action, so one action type serves every effect.
      const auto effect = static_cast<dsp::RackEffectId>(id);
      effects.push_back(item(dsp::effect_label(effect), sound::OpenEffect(effect)));
    }
  }
  return MenuBarItem::submenu(std::string(editor.effect_groups[group]), std::move(effects));
}

MenuBarMenu effects_menu() {
  const auto& editor = l10n::texts<l10n::EditorTexts>();
  MenuBarMenu menu{std::string(editor.menu_effects),
                   {item(editor.fix_my_recording, sound::FixRecording()),
                    item(editor.learn_noise, sound::CaptureNoise()), item(editor.measure, sound::Analyze()),
                    MenuBarItem::separator()}};
  // The number of submenus follows kFirstOfGroup, so a new group needs an entry there as well as
  // in kEffectGroups.
  for (std::size_t group = 0; group < kFirstOfGroup.size(); ++group) {
    menu.items.push_back(effect_group_submenu(group));
  }
  return menu;
}

// The two switches show preferences under other names: the tick beside close_gaps is the ripple
// preference. In the playback menu, click_track shows metronome in the same way.
MenuBarMenu multitrack_menu(const MenuState& state) {
  const auto& editor = l10n::texts<l10n::EditorTexts>();
  return {std::string(editor.menu_multitrack),
          {item(editor.add_track, sound::AddTrack()), item(editor.insert_audio_ellipsis, sound::InsertAudio()),
           item(editor.split, sound::Split()), MenuBarItem::separator(),
           item(editor.snap, sound::ToggleSnap(), state.snap),
           item(editor.close_gaps, sound::ToggleRipple(), state.ripple)}};
}

MenuBarMenu playback_menu(const MenuState& state) {
  const auto& editor = l10n::texts<l10n::EditorTexts>();
  return {std::string(editor.menu_playback),
          {item(editor.play, sound::PlayPause()), item(editor.stop, sound::Stop()),
           item(editor.go_to_start, sound::GoStart()), item(editor.go_to_end, sound::GoEnd()),
           item(editor.back_5_seconds, sound::Back()), item(editor.forward_5_seconds, sound::Forward()),
           MenuBarItem::separator(), item(editor.loop, sound::ToggleLoop(), state.loop_playback),
           item(editor.click_track, sound::ToggleMetronome(), state.metronome),
           item(editor.record, sound::Record())}};
}

MenuBarMenu view_menu(const MenuState& state) {
  const auto& editor = l10n::texts<l10n::EditorTexts>();
  const auto& shell = l10n::texts<l10n::ShellTexts>();
  using actions::Appearance;
  // The appearance entries work as a choice of one: each compares the same number with its own, so
  // 1 ticks Light alone. A value above 2 would tick none of them.
  MenuBarMenu menu{
      std::string(worded(state.form, shell.menu_view, shell.menu_view_desktop)),
      {item(editor.single_file, sound::WaveView()), item(editor.multitrack, sound::MixView()),
       MenuBarItem::separator(), item(editor.zoom_in, sound::ZoomIn()), item(editor.zoom_out, sound::ZoomOut()),
       item(editor.zoom_to_selection, sound::ZoomSelection()), item(editor.show_everything, sound::ZoomAll()),
       item(editor.spectrum, sound::ToggleSpectrum(), state.spectrum), MenuBarItem::separator(),
       item(editor.advanced_mode, sound::ToggleMode(), state.advanced),
       item(editor.toggle_panels, sound::TogglePanels()), MenuBarItem::separator(),
       MenuBarItem::submenu(
           std::string(shell.menu_appearance),
           {item(shell.appearance_system, shell::SetAppearance(Appearance::System), state.appearance == 0),
            item(shell.appearance_light, shell::SetAppearance(Appearance::Light), state.appearance == 1),
            item(shell.appearance_dark, shell::SetAppearance(Appearance::Dark), state.appearance == 2)})}};
  // This asks whether the optional holds a value, not whether that value is true. A session that
  // is switched off still gets the submenu; only a missing session leaves it out.
  if (state.ai_connect_on) {
    const auto& ai = l10n::texts<l10n::AiConnectTexts>();
    menu.items.push_back(MenuBarItem::separator());
    menu.items.push_back(MenuBarItem::submenu(
        std::string(ai.ai_connect),
        {item(*state.ai_connect_on ? ai.turn_off : ai.turn_on_for_session, shell::ToggleAiConnect()),
         item(ai.settings_ellipsis, shell::AiConnectSettings())}));
  }
  return menu;
}

MenuBarMenu window_menu(const MenuState& state) {
  const auto& shell = l10n::texts<l10n::ShellTexts>();
  return {std::string(shell.menu_window),
          {item(worded(state.form, shell.minimize, shell.minimize_desktop), shell::Minimize()),
           item(worded(state.form, shell.zoom, shell.zoom_desktop), shell::ZoomWindow()), MenuBarItem::separator()}};
}

}  // namespace

// The order of this list is the order of the menus in the bar.
std::vector<ui::MenuBarMenu> app_menu_model(const MenuState& state) {
  return {application_menu(state), file_menu(state),     edit_menu(),       effects_menu(),
          multitrack_menu(state),  playback_menu(state), view_menu(state), window_menu(state)};
}

// The form is left at the platform's default, so a caller wanting the other form's menus must set
// it afterwards. The result is a snapshot and holds no link to the app.
MenuState current_menu_state(ui::App& app) {
  const shell::prefs::Preferences preferences = shell::prefs::Preferences::current(app);
  MenuState state;
  state.display_name = std::string(shell::app().display_name);
  state.advanced = preferences.advanced;
  state.snap = preferences.snap;
  state.ripple = preferences.ripple;
  state.loop_playback = preferences.loop_playback;
  state.metronome = preferences.metronome;
  state.spectrum = preferences.spectrum;
  // The setting is looked up before it is read, and 0, the system's appearance, stands in when
  // none has been installed.
  state.appearance = app.has_global<ui::AppearanceSetting>() ? app.global<ui::AppearanceSetting>().value : 0;
  // Without a session the field stays empty, which view_menu takes as a reason to omit the
  // submenu; is_on is asked only once a session is known to exist.
  if (shell::ai::session_exists(app)) state.ai_connect_on = shell::ai::is_on(app);
  return state;
}

void build_app_menus(ui::App& app) { ui::set_app_menus(app, app_menu_model(current_menu_state(app))); }

}  // namespace sound_app::app
