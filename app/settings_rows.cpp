/*
 * Builds the rows of the settings pages from one snapshot of the preferences and sends each change
 * back through a setter or update_preferences. app_settings_rows picks the page, and the small row
 * builders above it are shared by the pages. Dropdown choices travel as 64-bit integers: a number
 * row carries the value to store, while a device row carries a position in the device list it was
 * built from. Devices are stored as keys made by engine::device_key, and choosing another output
 * also makes the current editor give up its player.
 */
#include "app/settings_rows.h"

#include <algorithm>
#include <array>
#include <type_traits>

#include <fmt/format.h>

#include "app/preference_setters.h"
#include "engine/device_choices.h"
#include "engine/device_info.h"
#include "engine/device_key.h"
#include "prefs/preferences_update.h"
#include "shell/current_editor.h"
#include "shell/settings/settings_controls.h"
#include "shell/settings/settings_layout.h"
#include "shell/settings/settings_view.h"
#include "texts/lookup.h"
#include "ui/kit/toggles.h"

namespace sound_app::app {
namespace {

using shell::prefs::LoudnessPreset;
using shell::prefs::Preferences;
using shell::settings::Choice;

// The tempos on offer. The preferences may hold another one, which audio_rows then adds to the
// menu.
constexpr std::array<std::uint16_t, 17> kTempos{60, 70, 80, 90, 100, 110, 120, 130, 140,
                                               150, 160, 170, 180, 190, 200, 220, 240};

std::string str(std::string_view text) { return std::string(text); }

ui::AnyElement row(std::string_view title, std::optional<std::string_view> description, ui::AnyElement control,
                   ui::ViewContext& cx) {
  // Without a description the hint stays absent instead of becoming an empty string.
  std::optional<std::string> hint;
  if (description) hint = str(*description);
  return shell::settings::settings_row(cx, str(title), std::move(hint), std::move(control)).into_any_element();
}

ui::AnyElement switch_row(const char* id, std::string_view title, std::string_view description, bool on,
                          shell::settings_view::Setter setter, ui::ViewContext& cx) {
  // The setter is captured by value because the callback runs on a later click, long after this
  // function has returned.
  ui::AnyElement control = ui::kit::switch_control(id, on,
                                                   [setter](const bool& checked, ui::EventContext& c) {
                                                     shell::settings_view::apply_setting(setter, checked, c.app());
                                                   },
                                                   cx)
                               .into_any_element();
  return row(title, description, std::move(control), cx);
}

// Stores a dropdown item's value in one field of the record.
template <auto Field>
void store(Preferences& copy, std::uint64_t value) {
  using Value = std::remove_reference_t<decltype(copy.*Field)>;
  // The type comes from the member pointer, so one template serves the integer fields and the
  // loudness enum alike. The cast checks no range, so each choice offered for a field must fit its
  // type.
  copy.*Field = static_cast<Value>(value);
}

// A row whose dropdown stores its item's value through `set`.
ui::AnyElement number_row(const char* id, std::string_view title, std::string_view description,
                          std::vector<Choice> choices, std::uint64_t current, void (*set)(Preferences&, std::uint64_t),
                          ui::ViewContext& cx) {
  ui::AnyElement control = shell::settings::choice_dropdown(
                               id, std::move(choices), current,
                               [set](std::uint64_t value, ui::App& app) {
                                 // The change goes into the record that update_preferences hands
                                 // over at the click, not into the snapshot the row was built
                                 // from.
                                 shell::prefs::update_preferences(app, [&](Preferences& copy) { set(copy, value); });
                               },
                               cx)
                               .into_any_element();
  return row(title, description, std::move(control), cx);
}

// The device menu: each item keeps the device it named when the row was built, so a device
// plugged in or out before the click cannot turn the choice into another device.
ui::AnyElement device_dropdown(const char* id, engine::Direction direction, std::optional<std::uint64_t> stored,
                               engine::DeviceLibrary& devices, ui::ViewContext& cx) {
  const std::vector<engine::DeviceChoice> listed =
      engine::audio_device_list(devices, direction, str(l10n::texts<l10n::EditorTexts>().system_default_device));
  std::vector<Choice> choices;
  std::uint64_t current = 0;
  for (std::size_t position = 0; position < listed.size(); ++position) {
    choices.push_back({listed[position].label, position});
    // The test for 0 keeps the first match: if items 2 and 4 both have the stored key, item 2
    // stays selected. When nothing is stored, or the stored device is not listed now, the first
    // item is shown as selected.
    if (stored && current == 0 && listed[position].device && engine::device_key(*listed[position].device) == *stored) {
      current = position;
    }
  }
  // These are the two setters at the end of this file; the unqualified settings_view is this
  // application's namespace, not the shell::settings_view that the switches use.
  const auto set = direction == engine::Direction::Output ? settings_view::set_output_device
                                                           : settings_view::set_input_device;
  return shell::settings::choice_dropdown(
             id, std::move(choices), current,
             [listed, set](std::uint64_t position, ui::App& app) { set(listed.at(position).device, app); }, cx)
      .into_any_element();
}

std::vector<ui::AnyElement> audio_rows(const Preferences& p, engine::DeviceLibrary& devices, ui::ViewContext& cx) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  std::vector<Choice> rates;
  for (const std::uint32_t rate : engine::STANDARD_SAMPLE_RATES) rates.push_back({sample_rate_label(rate), rate});
  std::vector<Choice> targets;
  // Each target's value is its position, from 0 for streaming to 4 for audiobook, and store casts
  // it straight to the loudness enum. The labels must therefore stay in the order of the enum's
  // values.
  for (const std::string_view label :
       {t.target_streaming, t.target_podcast, t.target_broadcast, t.target_broadcast_us, t.target_audiobook}) {
    targets.push_back({str(label), targets.size()});
  }
  std::vector<Choice> tempos;
  for (const std::uint16_t tempo : kTempos) tempos.push_back({fmt::format("{}", tempo), tempo});
  // A stored tempo outside the list gets its own item, so that the menu can show it as the current
  // one. For example, 125 is added at the end, after 240.
  if (std::ranges::find(kTempos, p.tempo) == kTempos.end()) tempos.push_back({fmt::format("{}", p.tempo), p.tempo});
  std::vector<Choice> beats;
  // Offers 2 to 7 beats; fmt prints a std::uint8_t as a number, not as a character.
  for (std::uint8_t count = 2; count <= 7; ++count) beats.push_back({fmt::format("{}", count), count});
  std::vector<Choice> count_in{{str(t.count_in_off), 0}, {str(t.count_in_one_bar), 1}, {str(t.count_in_two_bars), 2}};

  std::vector<ui::AnyElement> rows;
  rows.push_back(row(t.speakers, t.speakers_hint,
                     device_dropdown("output", engine::Direction::Output, p.output, devices, cx), cx));
  rows.push_back(row(t.microphone, std::nullopt,
                     device_dropdown("input", engine::Direction::Input, p.input, devices, cx), cx));
  rows.push_back(switch_row("monitor", t.monitor, t.monitor_hint, p.monitor, set_monitor, cx));
  rows.push_back(number_row("rate", t.new_file_sample_rate, t.new_file_sample_rate_hint, std::move(rates),
                            p.sample_rate, store<&Preferences::sample_rate>, cx));
  rows.push_back(number_row("loudness", t.loudness_target, t.loudness_target_hint, std::move(targets),
                            static_cast<std::uint64_t>(p.loudness), store<&Preferences::loudness>, cx));
  rows.push_back(number_row("tempo", t.click_tempo, t.click_tempo_hint, std::move(tempos), p.tempo,
                            store<&Preferences::tempo>, cx));
  rows.push_back(number_row("beats", t.beats_per_bar, t.beats_per_bar_hint, std::move(beats), p.beats_per_bar,
                            store<&Preferences::beats_per_bar>, cx));
  // A stored count above 2 is shown as two bars, so 5 selects the last item. Only the display is
  // capped; the stored value changes when the user picks an item.
  rows.push_back(number_row("count-in", t.count_in, t.count_in_hint, std::move(count_in),
                            std::min<std::uint8_t>(p.count_in, 2), store<&Preferences::count_in>, cx));
  return rows;
}

std::vector<ui::AnyElement> editing_rows(const Preferences& p, ui::ViewContext& cx) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  std::vector<ui::AnyElement> rows;
  rows.push_back(switch_row("snap", t.snap_clips, t.snap_clips_hint, p.snap, set_snap, cx));
  rows.push_back(switch_row("ripple", t.ripple, t.ripple_hint, p.ripple, set_ripple, cx));
  rows.push_back(switch_row("backup", t.backup_on_save, t.backup_on_save_hint, p.backup_on_save, set_backup_on_save, cx));
  return rows;
}

// No device means the system's choice and stays empty. A named one is stored under the same key
// that device_dropdown compares with, which is how the menu finds it again.
std::optional<std::uint64_t> key_of(const std::optional<std::string>& device) {
  if (!device) return std::nullopt;
  return engine::device_key(*device);
}

}  // namespace

std::string sample_rate_label(std::uint32_t rate) {
  if (rate % 1000 == 0) return fmt::format("{} kHz", rate / 1000);
  // Adding 50 before the division rounds to the nearest tenth: 44100 gives 441 and "44.1 kHz",
  // 22050 gives 221 and "22.1 kHz". Rounding before the split lets a carry reach the whole part,
  // so 47950 gives 480 and "48.0 kHz".
  const std::uint32_t tenths = (rate + 50) / 100;
  return fmt::format("{}.{} kHz", tenths / 10, tenths % 10);
}

std::vector<ui::AnyElement> app_settings_rows(std::string_view page, engine::DeviceLibrary& devices,
                                              ui::ViewContext& cx) {
  // One snapshot serves the whole page, so its rows agree with each other.
  const Preferences preferences = Preferences::current(cx.app());
  if (page == "General") {
    const auto& t = l10n::texts<l10n::EditorTexts>();
    std::vector<ui::AnyElement> rows;
    rows.push_back(switch_row("advanced", t.advanced_mode, t.advanced_mode_hint, preferences.advanced, set_advanced, cx));
    return rows;
  }
  if (page == "Audio") return audio_rows(preferences, devices, cx);
  if (page == "Editing") return editing_rows(preferences, cx);
  return {};
}

namespace settings_view {

void set_output_device(const std::optional<std::string>& device, ui::App& app) {
  // The key is stored before the player is given up, so a player opened afterwards finds the new
  // choice. Without a current editor, storing it is all that happens.
  shell::prefs::update_preferences(app, [&](Preferences& copy) { copy.output = key_of(device); });
  if (const auto editor = shell::current_editor(app)) {
    editor->update(app, [](editor::Editor& e, editor::EditorContext& cx) { e.give_up_player(cx); });
  }
}

void set_input_device(const std::optional<std::string>& device, ui::App& app) {
  shell::prefs::update_preferences(app, [&](Preferences& copy) { copy.input = key_of(device); });
}

}  // namespace settings_view

}  // namespace sound_app::app
