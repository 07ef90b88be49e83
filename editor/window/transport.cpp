// The bar under the document area: back, play, forward, stop and record, the play position with
// the document's length, the recording read-out during a take, and the loop row.

#include "editor/window/transport.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "actions/action_types.h"
#include "base/fill_placeholders.h"
#include "editor/play/editor_play.h"
#include "editor/window/level_meter.h"
#include "editor/window/panel_colours.h"
#include "editor/window/time_text.h"
#include "texts/lookup.h"
#include "ui/kit/tooltip.h"
#include "ui/text_width.h"
#include "widgets/appearance.h"
#include "widgets/components/tour/tour_anchors.h"
#include "widgets/fit_label.h"
#include "widgets/icon_button.h"
#include "widgets/overflow_row.h"
#include "widgets/text_role.h"
#include "widgets/toast.h"
#include "widgets/tooltip.h"

namespace sound_app::editor {
namespace {

using ui::components::tooltip::Tip;

// Used while no tab is in view, so that the position still has a rate to be divided by: 96000
// frames then read "0:02.0".
constexpr std::uint32_t kRateWithoutDocument = 48000;
constexpr float kBarHeight = 68;
// Limits handed to the two fitting labels, which are hidden when they get less width than this.
// The length goes first in importance only after the position, which does not shrink.
constexpr float kLengthHideWidth = 48;
constexpr float kRecordingHideWidth = 36;

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The id names the tooltip, and the callers also give it to the element they pass in.
ui::AnyElement with_tip(const char* id, ui::Div element, Tip tip, ui::ViewContext& cx) {
  return ui::kit::with_tooltip(id, std::move(element), Tip::tooltip(std::move(tip)), cx).into_any_element();
}

// An icon button dispatching `action`, in a wrapper that never shrinks and carries the tip.
ui::AnyElement wrapped_button(const char* wrapper, const char* id, ui::IconId icon, const ui::Action& action, Tip tip,
                              ui::ViewContext& cx) {
  return with_tip(wrapper,
                  ui::div().id(wrapper).flex_shrink_0().child(
                      ui::widgets::IconButton(id, icon).with_action(action).into_any_element()),
                  std::move(tip), cx);
}

// Lays a canvas over its parent that paints nothing and only reports bounds during prepaint. It is
// absolute with an inset of 0, so it takes no room in the row; the parent must be positioned for
// the bounds to be the parent's, as the bar is.
ui::AnyElement bounds_canvas(ui::PrepaintFn record) {
  return ui::canvas(std::move(record), [](ui::Bounds, ui::Painter&, ui::ViewContext&) {})
      .absolute()
      .inset(0)
      .into_any_element();
}

// Icon and tooltip title follow the playing flag, but the click is the same play_pause in both
// states. A flag that is a moment old can therefore show the wrong icon without changing what is
// asked for.
ui::AnyElement play_button(bool playing, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  const ui::UiPalette& palette = ui::theme_colors(cx);
  ui::Div button =
      ui::div()
          .id("play")
          .size(44)
          .flex_shrink_0()
          .rounded(9999)
          .flex()
          .items_center()
          .justify_center()
          .bg(palette.primary)
          .text_color(palette.primary_foreground)
          .hover([hover = palette.primary_hover](ui::StyleRefinement s) { return std::move(s).bg(hover); })
          .cursor(ui::CursorStyle::PointingHand)
          .on_click(self.listener([](Editor& e, const ui::ClickEvent&, ui::EventContext&, EditorContext& ecx) {
            e.operations->play_pause(e, ecx);
          }))
          .child(ui::svg((playing ? ui::IconId("pause") : ui::IconId("play")).path()).size(20).text_color(palette.primary_foreground));
  return with_tip("play", std::move(button),
                  {std::string(playing ? t.pause : t.play), std::string(t.play_hint), "space", {}}, cx);
}

// The click asks for record whether or not a take is running; what that means is left to the
// operation. While recording, the round mark becomes a square with soft corners and the button
// gets a faint tint of the same colour.
ui::AnyElement record_button(bool recording, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  ui::App& app = cx.app();
  const ui::Hsla danger = panel_colour(kDanger, app);
  ui::Div button = ui::div()
                       .id("record")
                       .size(32)
                       .flex_shrink_0()
                       .rounded(6)
                       .flex()
                       .items_center()
                       .justify_center()
                       .cursor(ui::CursorStyle::PointingHand)
                       .hover([hover = control_hover(app)](ui::StyleRefinement s) { return std::move(s).bg(hover); })
                       .on_click(self.listener([](Editor& e, const ui::ClickEvent&, ui::EventContext&,
                                                  EditorContext& ecx) { e.operations->record(e, ecx); }))
                       .child(ui::div().id("record-mark").size(14).rounded(recording ? 4 : 9999).bg(danger));
  if (recording) button = std::move(button).bg(danger.opacity(0.15f));
  return with_tip("record", std::move(button), {std::string(t.record), std::string(t.record_hint), "shift-space", {}},
                  cx);
}

ui::AnyElement time_box(std::string position, std::string length, ui::ViewContext& cx) {
  ui::App& app = cx.app();
  // This style has to match the family, size and weight set on the position element below. The
  // measured width becomes the box's minimum, so a mismatch would let the row squeeze the digits
  // or leave a gap.
  ui::TextStyle mono = cx.window().text_style();
  mono.family = "Menlo";
  mono.size = 26;
  mono.weight = 600;
  // Measured before position is moved into its element; after that the string can no longer be
  // relied on.
  const float min_width = ui::text_box_width(position, mono) + 2;
  return ui::div()
      .id("time")
      .flex()
      .flex_row()
      .items_end()  // the layout has no baseline alignment: the two texts share their foot
      .ml(4)
      .gap(8)
      .whitespace_nowrap()
      .min_w(min_width)
      .child(ui::div()
                 .id("position")
                 .flex_shrink_0()
                 .font_family("Menlo")
                 .text_size(26)
                 .font_weight(600)
                 .child(std::move(position)))
      .child(ui::apply_text_role(ui::div(), ui::TextRole::CAPTION)
                 .flex()
                 .min_w(0)
                 .text_color(panel_colour(kMutedText, app))
                 .child(ui::fit::FitLabel("of-length", ui::fill_placeholders(texts().of_length, {{"length", length}}))
                            .with_hide_below(kLengthHideWidth)
                            .into_any_element()))
      .into_any_element();
}

// Called only during a take: the elapsed time dereferences play.take, though the count-in text is
// chosen without touching it. The label and the meter can shrink, while the dot keeps its size.
ui::AnyElement recording_readout(const Editor& editor, bool counting_in, ui::App& app) {
  const auto& t = texts();
  const ui::Hsla danger = panel_colour(kDanger, app);
  // The linked clock is preferred when there is one, so that the elapsed time follows the same
  // clock as playback; otherwise the system's steady clock serves.
  const auto now = editor.play_links ? editor.play_links->clock.monotonic_now() : std::chrono::steady_clock::now();
  std::string label = counting_in ? std::string(t.get_ready)
                                  : ui::fill_placeholders(t.recording_time,
                                                          {{"time", recording_time_text(editor.play.take->created, now)}});
  return ui::div()
      .id("recording")
      .flex()
      .flex_row()
      .items_center()
      .flex_grow()
      .flex_basis(ui::pixels(100))
      .min_w(100)
      .max_w(320.0f)
      .gap(8)
      .child(ui::div().size(8).flex_shrink_0().rounded(9999).bg(danger))
      .child(ui::div()
                 .text_size(13)
                 .line_height(18)
                 .font_weight(600)
                 .text_color(danger)
                 .min_w(0)
                 .child(ui::fit::FitLabel("recording-for", std::move(label))
                            .with_hide_below(kRecordingHideWidth)
                            .into_any_element()))
      .child(ui::div().flex_1().min_w(56).max_w(120.0f).child(
          level_meter(app, louder_input(editor.play.input_level), 0)))
      .into_any_element();
}

// Puts the loop controls into a row that can overflow. The elements are moved into the row, so the
// list behind the "more" button cannot reuse them and is rendered afresh when it is asked for.
ui::AnyElement transport_tools(std::vector<ui::AnyElement> elements, EditorContext& self) {
  ui::components::overflow::OverflowRow row("transport-tools");
  for (ui::AnyElement& element : elements) row.items.push_back({std::move(element), std::nullopt});
  row.gap = 10;
  // The callback may outlive the editor, so it holds a weak handle; once the editor is gone, the
  // update yields no value and the list is empty.
  row.more_content = [editor = self.weak_entity()](ui::ViewContext& c) {
    return editor.update(c.app(), [&](Editor& e, EditorContext& ecx) { return e.render_loop_controls(c, ecx); })
        .value_or(std::vector<ui::AnyElement>{});
  };
  return std::move(row).into_any_element();
}

}  // namespace

// The checks are needed because std::max compares with <, which is false for NaN: max(NaN, 0.3)
// would return NaN, while this gives 0.3. When both are NaN, the result is NaN.
float louder_input(std::array<float, 2> levels) {
  if (std::isnan(levels[0])) return levels[1];
  if (std::isnan(levels[1])) return levels[0];
  return std::max(levels[0], levels[1]);
}

// Relaxed loads are enough, because each flag is shown on its own and no other data is read on the
// strength of it. The two may come from different moments.
TransportFlags transport_flags(const Editor& editor) {
  if (!editor.play.player) return {};
  const engine::EngineStatus& status = editor.play.player->status();
  return {.playing = status.playing.load(std::memory_order_relaxed) != 0,
          .counting_in = status.count_in_active.load(std::memory_order_relaxed) != 0};
}

// Rebuilds the bar from the tab, the play state and the engine's flags. The children are appended
// in display order, so moving a step moves the control. Without a tab the length is 0 and the bar
// is still drawn in full.
ui::AnyElement Editor::render_transport(ui::ViewContext& cx, EditorContext& self) {
  const auto& t = texts();
  ui::App& app = cx.app();
  const document::DocumentTab* tab = tab_in_view();
  const std::uint32_t rate = tab ? tab->sample_rate() : kRateWithoutDocument;
  const std::uint64_t length = tab ? tab->length_frames() : 0;
  const TransportFlags flags = transport_flags(*this);
  // Taken from the take and not from the engine's status, so the bar is already in its recording
  // form during the count-in, before anything is captured.
  const bool recording = play.take.has_value();

  ui::Div bar = ui::div()
                    .id("transport")
                    .relative_position()
                    .flex()
                    .flex_row()
                    .items_center()
                    .h(kBarHeight)
                    .flex_shrink_0()
                    .px(12)
                    .gap(8)
                    .bg(panel_colour(kPanelBackground, app))
                    .border_t(1)
                    .border_color(panel_colour(kSeparator, app))
                    .child(bounds_canvas([](ui::Bounds bounds, ui::ViewContext& c) {
                      ui::components::tour::tour_anchor("transport", bounds, c);
                    }))
                    .child(bounds_canvas([](ui::Bounds bounds, ui::ViewContext& c) { ui::set_toast_floor(bounds, c); }));
  // Back and forward are left out during a take, on either side of the play button; play, stop and
  // record stay.
  if (!recording) {
    bar = std::move(bar).child(wrapped_button("back", "back-5", "rewind", sound::Back(),
                                              {std::string(t.back_5_seconds), {}, "left", {}}, cx));
  }
  bar = std::move(bar).child(play_button(flags.playing, cx, self));
  if (!recording) {
    bar = std::move(bar).child(wrapped_button("forward", "forward-5", "fast-forward", sound::Forward(),
                                              {std::string(t.forward_5_seconds), {}, "right", {}}, cx));
  }
  bar = std::move(bar)
            .child(wrapped_button("stop-wrap", "stop", "square", sound::Stop(),
                                  {std::string(t.stop), std::string(t.stop_hint), {}, {}}, cx))
            .child(record_button(recording, cx, self))
            .child(time_box(position_text(play.play_position, rate), length_text(length, rate), cx));
  // The count-in flag only picks the text: "get ready" while it is set, the elapsed time
  // afterwards.
  if (recording) bar = std::move(bar).child(recording_readout(*this, flags.counting_in, app));
  return std::move(bar).child(transport_tools(render_loop_controls(cx, self), self)).into_any_element();
}

}  // namespace sound_app::editor
