// The Fixes page: for a single file the one-step repair and noise learning, for a session the
// selected track's kind, crossfade and quick fixes; then the loudness block. Rendering it keeps
// the loudness measurement fresh.

#include <algorithm>
#include <utility>

#include "actions/action_types.h"
#include "base/fill_placeholders.h"
#include "editor/panels/loudness_block.h"
#include "editor/panels/measurement_freshness.h"
#include "editor/panels/panel_blocks.h"
#include "editor/panels/panel_tables.h"
#include "editor/panels/panel_views.h"
#include "texts/lookup.h"
#include "ui/kit/toggles.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/button.h"
#include "widgets/segmented.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor::panels {
namespace {

using ui::components::button::Button;
using ui::components::button::ButtonVariant;
using ui::components::tooltip::Tip;

// Lays out the Fixes page anew from the tab and the selected track at each render, keeping no
// state of its own. File buttons dispatch actions, while the track's controls call the editor's
// operations through listeners. The segments and quick fixes come from constant tables whose
// entries point to members of the texts, so the words are looked up while rendering. A change made
// through a control shows when the page is next rendered from the changed document.
const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The id is set only when one is given, so captions without one do not share an empty id.
ui::AnyElement caption(std::string text, ui::Hsla colour, std::string id = {}) {
  ui::Div block = ui::apply_text_role(ui::div(), ui::TextRole::CAPTION).text_color(colour);
  if (!id.empty()) block = std::move(block).id(std::move(id));
  return std::move(block).child(std::move(text)).into_any_element();
}

ui::AnyElement file_sections(const document::DocumentTab& tab, ui::ViewContext& cx) {
  const auto& t = texts();
  const ui::UiPalette& palette = ui::theme_colors(cx);
  Button fix("fix-it", std::string(t.fix_it));
  fix.tip = Tip{std::string(t.fix_my_recording), std::string(t.fix_my_recording_hint), std::nullopt,
                std::string(t.pro_restoration_chain)};
  fix.on_click = dispatch_on_activate(sound::FixRecording());
  Button learn("learn-noise", std::string(t.learn_noise));
  learn.variant = ButtonVariant::Secondary;
  learn.tip = Tip{std::string(t.learn_noise), std::string(t.learn_noise_hint), std::string("shift-p"), std::nullopt};
  learn.on_click = dispatch_on_activate(sound::CaptureNoise());
  Button reduce("reduce-noise", std::string(t.reduce_noise_ellipsis));
  reduce.variant = ButtonVariant::Secondary;
  reduce.on_click = dispatch_on_activate(sound::OpenEffect(RackEffectId::NoiseReduction));
  // The status follows the tab's noise profile: one learned from 2.34 seconds fills the
  // placeholder with "2.3", and without a profile the text says that none is learned.
  const std::string noise_status =
      tab.noise_profile ? ui::fill_placeholders(t.noise_learned, {{"seconds", fmt::format("{:.1f}", tab.noise_profile->seconds)}})
                        : std::string(t.no_noise_learned);
  return ui::div()
      .flex()
      .flex_col()
      .child(panel_heading(std::string(t.fix_my_recording), cx)
                 .child(caption(std::string(t.fix_card_text), palette.secondary_text))
                 .child(ui::div().flex().child(std::move(fix).into_any_element())))
      .child(panel_heading(std::string(t.effects[dsp::index_of(RackEffectId::NoiseReduction)][l10n::effect_label]), cx)
                 .child(caption(std::string(t.reduce_noise_steps), palette.secondary_text))
                 .child(caption(noise_status, palette.text, "noise-status"))
                 .child(ui::div()
                            .flex()
                            .flex_row()
                            .flex_wrap()
                            .gap(8)
                            .child(std::move(learn).into_any_element())
                            .child(std::move(reduce).into_any_element())))
      .into_any_element();
}

// The id names both the label and its tooltip, so it has to be unique on the page; it is copied
// for the element and used again for the tooltip.
ui::AnyElement control_label(std::string id, std::string_view label, Tip tip, ui::ViewContext& cx) {
  ui::Div element = ui::apply_text_role(ui::div().id(id), ui::TextRole::CAPTION)
                        .font_weight(600)
                        .text_color(ui::theme_colors(cx).secondary_text)
                        .child(std::string(label));
  return ui::kit::with_tooltip(ui::ElementId(id), std::move(element), Tip::tooltip(std::move(tip)), cx).into_any_element();
}

// A quick fix without an effect stands for ducking, which is read from the track itself. Any other
// is on when at least one enabled insert is of its effect: a noise reduction insert that is
// present but disabled leaves the switch off.
bool fix_is_on(const session::Track& track, const QuickFix& fix) {
  if (!fix.effect) return track.ducks();
  return std::ranges::any_of(track.inserts, [&](const session::Insert& insert) {
    return insert.enabled && dsp::rack_effect_of(insert.effect.kind()) == *fix.effect;
  });
}

// The number is both the index into kQuickFixes and part of the element ids, so it must lie within
// the table and appear once per page. The switch shows the state worked out from the track at this
// render.
ui::AnyElement quick_fix_row(const session::Track& track, std::uint8_t number, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  const QuickFix& fix = kQuickFixes[number];
  const ui::ElementId id("quick-fix", number);
  const std::string title(t.*fix.title);
  // The tooltip's technical name comes from the effect table; ducking has no entry there and
  // brings its own text.
  const std::string also_called(fix.effect ? t.effects[dsp::index_of(*fix.effect)][l10n::effect_technical_name]
                                           : t.pro_ducking);
  ui::Div row =
      ui::div()
          .id(id)
          .flex()
          .flex_row()
          .items_start()
          .gap(10)
          .py(6)
          .child(ui::div()
                     .flex()
                     .flex_col()
                     .flex_1()
                     .min_w(0)
                     .child(ui::apply_text_role(ui::div(), ui::TextRole::STRONG).child(title))
                     .child(caption(std::string(t.*fix.description), ui::theme_colors(cx).secondary_text)))
          .child(ui::kit::switch_control(
              ui::ElementId("quick-fix-switch", number), fix_is_on(track, fix),
              self.listener([track_id = track.id, number](Editor& e, const bool& on, ui::EventContext&, EditorContext& c) {
                // The listener holds the track's id and not the track, because the track passed in
                // is the page's local copy and is gone by the time of a click. The id also keeps
                // the change on the row's own track if the selection has moved since.
                e.operations->toggle_quick_fix(e, track_id, number, on, c);
              }),
              cx));
  return ui::kit::with_tooltip(id, std::move(row), Tip::tooltip(Tip{title, std::string(t.*fix.description), std::nullopt,
                                                                   also_called}),
                               cx)
      .into_any_element();
}

ui::AnyElement track_section(const session::Track& track, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  ui::components::segmented::SegmentedControl kind("track-kind");
  for (const KindSegment& segment : kKindSegments) kind.segments.push_back({std::string(t.*segment.label), {}, {}});
  // Segments are added in table order, so a position in the control is also an index into
  // kKindSegments, both here and in the listener below.
  kind.selected = kind_segment_of(track.kind);
  // The panel leaves the four labels 304 px; where a language's labels are wider, the segments
  // take a second line rather than shortening each label to a letter.
  kind.wrap = true;
  kind.on_change = self.listener([](Editor& e, std::size_t index, ui::ViewContext&, EditorContext& c) {
    // The bounds check makes an index outside the table do nothing. No track id is passed, unlike
    // in the quick fix rows: the operation is addressed to the selected track.
    if (index < kKindSegments.size()) e.operations->set_selected_track_kind(e, kKindSegments[index].kind, c);
  });
  ui::components::segmented::SegmentedControl crossfade("crossfade");
  for (const CrossfadeSegment& segment : kCrossfadeSegments) {
    // Crossfade segments carry a tooltip each, with the label as its title; the kind segments
    // above have none and leave the explanation to their heading label.
    crossfade.segments.push_back({std::string(t.*segment.label), Tip{std::string(t.*segment.label), std::string(t.*segment.tip), {}, {}}, {}});
  }
  crossfade.selected = crossfade_segment_of(track.crossfade);
  crossfade.on_change = self.listener([](Editor& e, std::size_t index, ui::ViewContext&, EditorContext& c) {
    if (index < kCrossfadeSegments.size()) e.operations->set_selected_track_crossfade(e, kCrossfadeSegments[index].shape, c);
  });
  ui::Div section = panel_heading(track.name, cx)
                        .id("track-settings")
                        .child(control_label("track-kind-label", t.track_kind_label,
                                             Tip{std::string(t.track_kind_label), std::string(t.track_kind_hint),
                                                 std::nullopt, std::string(t.pro_essential_sound)},
                                             cx))
                        .child(std::move(kind).into_any_element())
                        .child(control_label("crossfade-label", t.crossfade_where,
                                             Tip{std::string(t.crossfade_where), std::string(t.crossfade_hint),
                                                 std::nullopt, std::string(t.history_crossfade)},
                                             cx))
                        .child(std::move(crossfade).into_any_element());
  // The rows depend on the track's kind, so choosing another kind above can change which fixes are
  // offered at the next render.
  for (std::uint8_t number : quick_fixes_for(track.kind)) section = std::move(section).child(quick_fix_row(track, number, cx, self));
  return std::move(section).into_any_element();
}

}  // namespace

ui::AnyElement fixes_page(Editor& editor, document::DocumentTab& tab, ui::ViewContext& cx, EditorContext& self) {
  // Comes before the branches so that it runs at every render, for a file, for a session and also
  // when no track is selected.
  keep_measurements_fresh(editor, self);
  ui::Div column = ui::div().flex().flex_col();
  if (!tab.is_session()) {
    // The selected track is held by value here, and the section and its rows borrow it while they
    // are built. Anything that outlives this call must copy what it needs.
    column = std::move(column).child(file_sections(tab, cx));
  } else if (const std::optional<session::Track> track = editor.selected_track()) {
    column = std::move(column).child(track_section(*track, cx, self));
  } else {
    column = std::move(column).child(panel_hint(std::string(texts().select_track_first), cx));
  }
  // The loudness block closes the page in all three cases, even below the hint to select a track.
  return std::move(column).child(loudness_block(tab, cx, self)).into_any_element();
}

}  // namespace sound_app::editor::panels
