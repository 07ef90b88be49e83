// The transport's switches (loop, click track, punch-in in a session) and its level column.

#include <string>
#include <utility>
#include <vector>

#include "actions/action_types.h"
#include "base/fill_placeholders.h"
#include "editor/editor.h"
#include "editor/window/level_meter.h"
#include "editor/window/loop_controls.h"
#include "editor/window/panel_colours.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"
#include "ui/kit/tooltip.h"
#include "widgets/icon_button.h"
#include "widgets/mode.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor {
namespace {

using ui::components::tooltip::Tip;

// Shared by both bars and the row of labels under them, so that their left and right ends line up.
constexpr float kMeterWidth = 220;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// Puts the button into a box that does not shrink and hangs the tooltip on that box. `wrapper`
// names both the box and the tooltip, so it must differ from the button's own id, as "loop" does
// from "loop-button".
ui::AnyElement switch_item(const char* wrapper, ui::widgets::IconButton button, Tip tip, ui::ViewContext& cx) {
  return ui::kit::with_tooltip(wrapper, ui::div().id(wrapper).flex_shrink_0().child(std::move(button).into_any_element()),
                               Tip::tooltip(std::move(tip)), cx)
      .into_any_element();
}

// The meter itself takes the full width of its parent, so this box is what gives it a size.
ui::AnyElement meter_box(float level, float peak, ui::App& app) {
  return ui::div().w(kMeterWidth).flex_shrink_0().child(level_meter(app, level, peak)).into_any_element();
}

ui::AnyElement scale(ui::App& app) {
  ui::Div row = ui::apply_text_role(ui::div(), ui::TextRole::CAPTION)
                    .flex()
                    .flex_row()
                    .justify_between()
                    .w(kMeterWidth)
                    .text_color(panel_colour(kCaptionText, app));
  for (const char* label : {"-60", "-24", "-12", "-6", "0 dB"}) {
    row = std::move(row).child(ui::div().whitespace_nowrap().child(std::string(label)));
  }
  return std::move(row).into_any_element();
}

// Stacks one bar for each of the two master levels, then the labels, then the loudness where it
// applies. Both bars get the same `peak_hold`, so their marks stand at the same position even when
// the two levels differ.
ui::AnyElement level_column(const Editor& editor, ui::ViewContext& cx) {
  const auto& t = texts();
  ui::App& app = cx.app();
  ui::Div column = ui::div()
                       .id("level")
                       .flex()
                       .flex_col()
                       .gap(3)
                       .flex_shrink_0()
                       .child(meter_box(editor.play.master_level[0], editor.play.peak_hold, app))
                       .child(meter_box(editor.play.master_level[1], editor.play.peak_hold, app))
                       .child(scale(app));
  // The player test also guards the two reads through the pointer below; without a player the
  // readout is left out rather than shown as dashes.
  if (ui::is_advanced_mode(app) && editor.play.player) {
    column = std::move(column).child(ui::apply_text_role(ui::div(), ui::TextRole::CAPTION)
                                         .id("loudness")
                                         .whitespace_nowrap()
                                         .text_color(panel_colour(kMutedText, app))
                                         .child(loudness_text(editor.play.player->short_term,
                                                              editor.play.player->integrated)));
  }
  return ui::kit::with_tooltip("level", std::move(column),
                               Tip::tooltip({std::string(t.level), std::string(t.level_hint), {}, {}}), cx)
      .into_any_element();
}

}  // namespace

std::string loudness_text(std::optional<double> short_term, std::optional<double> integrated) {
  // Tests whether a value is there, not whether it is zero: a measured 0 reads "0.0", -18.26 reads
  // "-18.3", and an empty optional reads "-".
  auto figure = [](std::optional<double> value) { return value ? fmt::format("{:.1f}", *value) : std::string("-"); };
  return ui::fill_placeholders(texts().level_readout, {{"short", figure(short_term)}, {"whole", figure(integrated)}});
}

// Builds the items afresh from the current state, in the order loop, click track, punch-in,
// levels. The buttons carry actions and change nothing here; loop and click track show their state
// from the preferences, punch-in from the editor's play state.
std::vector<ui::AnyElement> Editor::render_loop_controls(ui::ViewContext& cx, EditorContext&) {
  const auto& t = texts();
  // Held for the whole call, so the switches and the click track's hint agree with each other.
  const ::shell::prefs::Preferences prefs = ::shell::prefs::Preferences::current(cx.app());
  std::vector<ui::AnyElement> items;
  items.push_back(switch_item("loop",
                              ui::widgets::IconButton("loop-button", "repeat")
                                  .with_action(sound::ToggleLoop())
                                  .with_selected(prefs.loop_playback),
                              {std::string(t.loop), std::string(t.loop_hint), "l", {}}, cx));
  // The hint quotes the tempo and the beats per bar now set, so it has to be filled in on each
  // render.
  const std::string click_detail = ui::fill_placeholders(
      t.click_track_hint, {{"tempo", std::to_string(prefs.tempo)}, {"beats", std::to_string(prefs.beats_per_bar)}});
  items.push_back(switch_item("metronome",
                              ui::widgets::IconButton("metronome-button", "metronome")
                                  .with_action(sound::ToggleMetronome())
                                  .with_selected(prefs.metronome),
                              {std::string(t.click_track), click_detail, {}, {}}, cx));
  // No tab in view, or a tab that is not a session, leaves the switch out altogether. The pointer
  // test must come first.
  if (const document::DocumentTab* tab = tab_in_view(); tab && tab->is_session()) {
    // While a take exists the switch is disabled but still shows whether punch-in is on.
    items.push_back(switch_item("punch",
                                ui::widgets::IconButton("punch-button", "square-dashed")
                                    .with_action(sound::TogglePunch())
                                    .with_selected(play.punch)
                                    .with_disabled(play.take.has_value()),
                                {std::string(t.punch_in), std::string(t.punch_in_hint), {}, {}}, cx));
  }
  items.push_back(level_column(*this, cx));
  return items;
}

}  // namespace sound_app::editor
