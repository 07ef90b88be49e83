// The Effects page: a single file's scratch rack with preview, apply and save, or the live inserts
// of the selected session track with the add-effect menu and, for music, its ducking.

#include <utility>

#include "actions/action_types.h"
#include "base/fill_placeholders.h"
#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"
#include "editor/area/editor_listener.h"
#include "editor/area/track_menus.h"
#include "editor/panels/panel_blocks.h"
#include "editor/panels/panel_tables.h"
#include "editor/panels/panel_views.h"
#include "texts/lookup.h"
#include "ui/kit/popover.h"
#include "ui/kit/toggles.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/icon_button.h"
#include "widgets/menu.h"
#include "widgets/slider.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor::panels {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonVariant;

// Used by the builders below, so each takes its wording from the same table at the time it draws.
const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// One card's entry: the rack item of a file or the insert of a session track (`track`).
struct Entry {
  // Holds the effect, its values and its on state. For a session insert this is a converted copy,
  // so changing it here would not reach the track.
  dsp::RackItem item;
  // Set for a session track's insert. When empty, the card's handlers call the file rack
  // operations instead.
  std::optional<std::uint64_t> track;
};

// A wrapper that takes the click of the icon button it holds.
ui::AnyElement icon_wrapper(std::string name, std::int64_t number, ui::IconId icon, std::string tooltip,
                            ui::Listener<ui::ClickEvent> on_click) {
  // The wrapper carries the click handler and the inner button gets none. Both need an id in the
  // same list, so the button's name takes a "-b" suffix: entry 2 gives "rack-x" 2 outside and
  // "rack-x-b" 2 inside. The tooltip text serves as the button's label.
  return ui::div()
      .id(ui::ElementId(name, number))
      .flex_shrink_0()
      .on_click(std::move(on_click))
      .child(ui::widgets::IconButton(ui::ElementId(name + "-b", number), icon).with_label(std::move(tooltip)).into_any_element())
      .into_any_element();
}

// Builds the card for both kinds of rack. The handlers capture only the track id and the index,
// never the entry, because the callers pass a temporary that is gone before any click. The index
// must be the entry's position in the tab's rack or in the track's inserts, since it is all the
// operations get to find the entry by.
ui::AnyElement entry_card(const Entry& entry, std::size_t index, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  // The row is picked by the effect's index and its columns by label, description and technical
  // name, so the text table has to keep the order that dsp::index_of gives.
  const auto& row_texts = t.effects[dsp::index_of(entry.item.fx)];
  const auto number = static_cast<std::int64_t>(index);
  // A local copy that the lambdas below can capture by value.
  const std::optional<std::uint64_t> track = entry.track;
  const ui::ElementId name_id("rack-name", number);
  ui::Div name = ui::apply_text_role(ui::div().id(name_id).flex_1().min_w(0).cursor(ui::CursorStyle::PointingHand),
                                     ui::TextRole::STRONG)
                     .child(std::string(row_texts[l10n::effect_label]))
                     .on_click(run_on_click(self, [track, index](Editor& e, EditorContext& c) {
                       // The return ends the handler here, so a session card never goes on to the
                       // file operation below. The other handlers of this card branch the same
                       // way.
                       if (track) return e.operations->edit_track_effect(e, *track, index, c);
                       e.operations->edit_rack_item(e, index, c);
                     }));
  ui::components::tooltip::Tip tip{std::string(row_texts[l10n::effect_label]),
                                   std::string(row_texts[l10n::effect_description]), std::nullopt,
                                   std::string(row_texts[l10n::effect_technical_name])};
  ui::Div row = ui::div()
                    .flex()
                    .flex_row()
                    .items_center()
                    .gap(8)
                    .child(ui::svg(effect_icon(entry.item.fx).path()).size(16).flex_shrink_0())
                    .child(ui::kit::with_tooltip(name_id, std::move(name), ui::components::tooltip::Tip::tooltip(tip), cx));
  // The first entry has nothing above it and gets no button; with three entries, cards 1 and 2
  // have one. There is no move-down button: an entry goes down when the one below it is moved up.
  if (index > 0) {
    row = std::move(row).child(icon_wrapper("rack-up", number, "chevron-up", std::string(t.move_up),
                                            run_on_click(self, [track, index](Editor& e, EditorContext& c) {
                                              if (track) return e.operations->move_track_effect_up(e, *track, index, c);
                                              e.operations->move_rack_item_up(e, index, c);
                                            })));
  }
  row = std::move(row)
            .child(icon_wrapper("rack-x", number, "x", std::string(t.remove),
                                run_on_click(self, [track, index](Editor& e, EditorContext& c) {
                                  if (track) return e.operations->remove_track_effect(e, *track, index, c);
                                  e.operations->remove_rack_item(e, index, c);
                                })))
            .child(ui::kit::switch_control(
                ui::ElementId("rack-on", number), entry.item.on,
                self.listener([track, index](Editor& e, const bool& on, ui::EventContext&, EditorContext& c) {
                  if (track) return e.operations->set_track_effect_enabled(e, *track, index, on, c);
                  e.operations->set_rack_item_on(e, index, on, c);
                }),
                cx));
  // The caption is made from the item's own values, which is why session inserts are converted to
  // rack items before they come here.
  return panel_card(cx)
      .id(ui::ElementId("rack", number))
      .child(std::move(row))
      .child(ui::apply_text_role(ui::div(), ui::TextRole::CAPTION)
                 .text_color(ui::theme_colors(cx).secondary_text)
                 .child(dsp::effect_param_rows(entry.item.fx, entry.item.values)))
      .into_any_element();
}

// The opening hint tells whether the rack will act on the selection or on the whole file, so it
// follows the tab's selection at each draw.
ui::Div file_rack(Editor& editor, const document::DocumentTab& tab, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  ui::Div column = ui::div().flex().flex_col().p(16).gap(10).child(panel_hint(
      std::string(tab.view.selection_empty() ? t.rack_applies_to_whole_file : t.rack_applies_to_selection), cx));
  // The empty braces leave the entry's track unset, which sends the card's clicks to the file rack
  // operations.
  for (std::size_t i = 0; i < tab.rack.size(); ++i) column = std::move(column).child(entry_card({tab.rack[i], {}}, i, cx, self));
  if (tab.rack.empty()) column = std::move(column).child(panel_hint(std::string(t.rack_hint), cx));
  // One flag disables all three buttons, as each of them works on the rack's entries.
  const bool empty = tab.rack.empty();
  // The label follows the editor's preview state while the handler stays the same, because one
  // toggle operation both starts and stops the preview.
  Button preview("rack-preview", std::string(editor.play.previewing ? t.stop_preview : t.preview));
  preview.icon = ui::IconId("headphones");
  preview.variant = ButtonVariant::Secondary;
  preview.disabled = empty;
  preview.on_click = run_on_activate(self, [](Editor& e, EditorContext& c) { e.operations->toggle_rack_preview(e, c); });
  Button apply("rack-apply", std::string(t.apply));
  apply.disabled = empty;
  apply.on_click = run_on_activate(self, [](Editor& e, EditorContext& c) { e.operations->apply_rack(e, c); });
  Button favourite("rack-favourite", std::string(t.save_as_favourite));
  favourite.variant = ButtonVariant::Ghost;
  favourite.disabled = empty;
  favourite.on_click = run_on_activate(self, [](Editor& e, EditorContext& c) { e.operations->save_rack_as_favourite(e, c); });
  return std::move(column).child(ui::div()
                                     .flex()
                                     .flex_row()
                                     .flex_wrap()
                                     .gap(8)
                                     .child(std::move(preview).into_any_element())
                                     .child(std::move(apply).into_any_element())
                                     .child(std::move(favourite).into_any_element()));
}

// The menu is built in the popover's callback, which is where the popup handle it needs becomes
// available. No track is passed from here.
ui::AnyElement add_effect_menu(ui::ViewContext& cx) {
  Button opener("add-effect-button", std::string(texts().add_effect));
  opener.icon = ui::IconId("plus");
  opener.variant = ButtonVariant::Secondary;
  return ui::kit::popover(
             "add-effect", std::move(opener).into_any_element(),
             [](const ui::kit::PopoverHandle& popup, ui::ViewContext&) { return insert_effect_menu(popup); },
             cx)
      .into_any_element();
}

// Builds the slider for the track's ducking amount, from 0 to 30 dB in steps of 1. The track is
// read only while building; nothing in the handler refers to it.
ui::AnyElement ducking_card(const session::Track& track, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  ui::components::slider::Slider amount("duck-amount", std::string(t.ducking_amount));
  amount.unit = "dB";
  amount.min = 0;
  amount.max = 30;
  amount.default_value = 10;
  amount.step = 1;
  // A track without ducking shows 0, not the slider's default of 10; one with an amount of 6 dB
  // shows 6.
  amount.value = track.ducking ? track.ducking->amount_db : 0.0;
  amount.tip = ui::components::tooltip::Tip{std::string(t.ducking_amount), std::nullopt, std::nullopt,
                                            std::string(t.pro_ducking)};
  // Unlike the entry cards, this handler names no track and hands over only the amount, narrowed
  // from the slider's double to float.
  amount.on_change = editor_value_listener(self, [](Editor& e, double value, EditorContext& c) {
    e.operations->set_track_ducking(e, static_cast<float>(value), c);
  });
  return panel_card(cx)
      .id("ducking")
      .child(ui::apply_text_role(ui::div(), ui::TextRole::STRONG).child(std::string(t.quick_fix_ducking)))
      .child(ui::apply_text_role(ui::div(), ui::TextRole::CAPTION)
                 .text_color(ui::theme_colors(cx).secondary_text)
                 .child(std::string(t.quick_fix_ducking_hint)))
      .child(std::move(amount).into_any_element())
      .into_any_element();
}

// Takes its content from the editor's selected track and not from the tab. Without a selected
// track it returns early with a hint, so everything below can rely on the track being there.
ui::Div session_rack(Editor& editor, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  ui::Div column = ui::div().flex().flex_col().p(16).gap(10);
  const std::optional<session::Track> track = editor.selected_track();
  if (!track) return std::move(column).child(panel_hint(std::string(t.select_track_first), cx));
  column = std::move(column).child(ui::apply_text_role(ui::div().id("track-effects-caption"), ui::TextRole::CAPTION)
                                       .text_color(ui::theme_colors(cx).secondary_text)
                                       .child(ui::fill_placeholders(t.track_effects_intro, {{"name", track->name}})));
  // Each insert is turned into a rack item so that the card code of the file rack can show it. The
  // position in the inserts is kept as the card's index.
  for (std::size_t i = 0; i < track->inserts.size(); ++i) {
    dsp::RackItem item = dsp::effect_param_values(track->inserts[i].effect);
    // The enabled flag sits on the insert beside its effect, which is all the conversion is given,
    // so it has to be copied over separately for the switch to show the right state.
    item.on = track->inserts[i].enabled;
    // The track's id goes into the card, so its clicks name the track it was drawn for and do not
    // depend on the selection at that moment.
    column = std::move(column).child(entry_card({std::move(item), track->id}, i, cx, self));
  }
  if (track->inserts.empty()) column = std::move(column).child(panel_hint(std::string(t.rack_empty), cx));
  // Added with or without inserts, so an empty track still offers a way to get its first effect.
  column = std::move(column).child(ui::div().flex().child(add_effect_menu(cx)));
  if (track->kind == session::TrackKind::Music) column = std::move(column).child(ducking_card(*track, cx, self));
  return column;
}

}  // namespace

// Both branches give a Div, which lets the conversion to an element happen once, on the result.
ui::AnyElement rack_page(Editor& editor, const document::DocumentTab& tab, ui::ViewContext& cx, EditorContext& self) {
  return (tab.is_session() ? session_rack(editor, cx, self) : file_rack(editor, tab, cx, self)).into_any_element();
}

}  // namespace sound_app::editor::panels
