// The track header column at the left of the tracks area: the head bar that counts the tracks,
// then a header per visible track with its colour and name, mute and solo, its menu, the
// automation switch, the volume and balance sliders and a small level meter.

#include "editor/area/track_header.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "base/fill_placeholders.h"
#include "editor/area/area_colours.h"
#include "editor/area/area_helpers.h"
#include "editor/area/area_input.h"
#include "editor/area/editor_listener.h"
#include "editor/area/track_menus.h"
#include "editor/area/tracks_geometry.h"
#include "editor/editor.h"
#include "texts/lookup.h"
#include "ui/kit/popover.h"
#include "ui/kit/tooltip.h"
#include "widgets/appearance.h"
#include "widgets/icon_button.h"
#include "widgets/menu.h"
#include "widgets/slider.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor {
namespace {

using ui::components::slider::Slider;
using ui::components::tooltip::Tip;

constexpr float kPadX = 14.0f;
constexpr float kPadY = 8.0f;
constexpr float kLineGap = 4.0f;
constexpr float kFirstLineGap = 8.0f;
constexpr float kSliderGap = 10.0f;
constexpr float kSliderRightPad = 6.0f;
constexpr float kDot = 8.0f;
constexpr float kSwitchWidth = 28.0f;
constexpr float kSwitchHeight = 24.0f;
constexpr float kSwitchRadius = 6.0f;
constexpr float kSwitchTextSize = 12.0f;
constexpr float kSwitchWeight = 700.0f;
constexpr float kHeadWeight = 600.0f;
constexpr float kMeterInset = 4.0f;
constexpr float kMeterTop = 10.0f;
constexpr float kMeterWidth = 4.0f;
constexpr float kMeterRadius = 4.0f;
// A fill of 0.95 stands for 0.95 * 60 - 60 = -3 dB, a linear level of about 0.71; above it the
// meter takes the danger colour.
constexpr float kMeterHotFill = 0.95f;
constexpr float kMeterFloorDb = 60.0f;
constexpr float kSilentLevel = 1e-8f;
// Any value of 0 or less would do here, as the clamp in track_meter_fill turns it into an empty
// meter.
constexpr float kSilentMeterDb = -40.0f;
constexpr double kVolumeMin = -40.0;
constexpr double kVolumeMax = 12.0;
constexpr double kVolumeStep = 0.5;
// The balance slider works in hundredths of the stored pan: a pan of -0.25 shows as -25, and
// moving the slider to 40 hands on 0.4.
constexpr double kBalanceReach = 100.0;
constexpr std::size_t kAmber = 4;
constexpr std::size_t kGreen = 5;
constexpr std::size_t kViolet = 1;
const ui::Hsla kOnLabel = ui::rgb(0x1a1a1a);

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// Ids are built from the row's index, not from the track's id, so they tell the rows of one frame
// apart but pass to another track when the order changes. Anything that must stay with a track has
// to carry its id instead.
ui::ElementId indexed(std::string_view name, std::size_t index) {
  return ui::ElementId(std::string(name), static_cast<std::int64_t>(index));
}

// A press on a control is the control's, not its header's.
ui::Div own_press(ui::Div element) {
  return std::move(element).on_mouse_down([](const ui::MouseDownEvent&, ui::EventContext& ec) { ec.stop_propagation(); });
}

// A switch whose click runs `handler` of the area input with the track.
ui::AnyElement clicked_switch(const ui::ElementId& id, ui::Div control, const Editor& editor, EditorContext& self,
                              std::uint64_t track_id, void (AreaInput::*handler)(Editor&, std::uint64_t, EditorContext&),
                              Tip tip, ui::ViewContext& cx) {
  // Without an area input the switch is still drawn with its state and tooltip, but takes no
  // clicks, and a press on it is not held back.
  if (editor.area_input) {
    control = own_press(std::move(control))
                  .on_click(editor_listener<ui::ClickEvent>(
                      self, [track_id, handler](Editor& e, const ui::ClickEvent&, ui::EventContext& ec, EditorContext& c) {
                        // The input is tested again here because the click comes later than the
                        // render that installed this listener.
                        ec.stop_propagation();
                        if (e.area_input) (e.area_input->*handler)(e, track_id, c);
                      }));
  }
  return ui::kit::with_tooltip(id, std::move(control), Tip::tooltip(std::move(tip)), cx).into_any_element();
}

// Holds references to the session and the open lanes, so it must not outlive the render call that
// fills it in.
struct HeaderInputs {
  const session::Session& session;
  const OpenLanes& open_lanes;
  bool advanced = false;
  std::optional<std::uint64_t> selected;
};

// Builds the headers of one render pass. It keeps only references, among them one to the inputs,
// which therefore have to be declared before the builder and live as long. The callbacks it
// installs run after the pass, so they capture track ids, handlers and menu owners by value and
// never a track reference.
class HeaderBuilder {
 public:
  HeaderBuilder(const Editor& editor, EditorContext& self, ui::ViewContext& cx, const HeaderInputs& in)
      : editor_(editor), self_(self), cx_(cx), in_(in), theme_(ui::theme_colors(cx)) {}

  // Places the row absolutely at `top`, which the caller works out from the scroll position. The
  // height stays that of a plain row even when a lane is open; the extra room for the lane is only
  // in the caller's pitch.
  ui::AnyElement header(const session::Track& track, std::size_t i, float top) {
    ui::Div row = ui::div()
                      .id(indexed("track-header", i))
                      .absolute()
                      .left(0)
                      .top(top)
                      .w(kTrackHeaderWidth)
                      .h(kTrackRowHeight)
                      .px(kPadX)
                      .py(kPadY)
                      .flex()
                      .flex_col()
                      .gap(kLineGap)
                      .border_b(1)
                      .border_color(theme_.border);
    // The selection is optional, and an empty one equals no track id, so no row is tinted then.
    if (in_.selected == track.id) row = std::move(row).bg(area_colours(theme_).primary_soft);
    if (editor_.area_input) {
      row = std::move(row).on_mouse_down(editor_listener<ui::MouseDownEvent>(
          self_, [id = track.id](Editor& e, const ui::MouseDownEvent& event, ui::EventContext& ec, EditorContext& c) {
            // Other buttons return before the propagation is stopped, so their press goes on to
            // the elements around the row.
            if (event.button != ui::MouseButton::Left) return;
            ec.stop_propagation();
            if (e.area_input) e.area_input->click_track_header(e, id, static_cast<std::size_t>(event.click_count), c);
          }));
    }
    // The two lines stack in the padded column, while the meter is positioned absolutely and takes
    // no room from them.
    return std::move(row).child(first_line(track, i)).child(second_line(track, i)).child(meter(track, i)).into_any_element();
  }

 private:
  // The name takes the width that is left over: its minimum width of 0 lets it shrink below its
  // text and end in an ellipsis. The dot and the switches refuse to shrink, so a long name cannot
  // squeeze them or push them aside.
  ui::Div first_line(const session::Track& track, std::size_t i) {
    const auto& t = texts();
    ui::Div line = ui::div()
                       .flex()
                       .flex_row()
                       .items_center()
                       .gap(kFirstLineGap)
                       .child(ui::div().w(kDot).h(kDot).flex_shrink_0().rounded(kDot / 2).bg(track_color(in_.session, track.id, track.kind)))
                       .child(ui::apply_text_role(ui::div().flex_1().min_w(0).flex_shrink(1).whitespace_nowrap().text_ellipsis().overflow_hidden(),
                                                  ui::TextRole::STRONG)
                                  .child(track.name))
                       .child(clicked_switch(indexed("mute", i), track_header_control("mute", i, theme_, "M", track.strip.mute, ui::accent_color(kAmber)),
                                             editor_, self_, track.id, &AreaInput::click_track_mute,
                                             Tip{std::string(t.mute), std::string(t.mute_hint), std::nullopt, std::nullopt}, cx_))
                       .child(clicked_switch(indexed("solo", i), track_header_control("solo", i, theme_, "S", track.strip.solo, ui::accent_color(kGreen)),
                                             editor_, self_, track.id, &AreaInput::click_track_solo,
                                             Tip{std::string(t.solo), std::string(t.solo_hint), std::nullopt, std::nullopt}, cx_))
                       .child(track_menu(track, i));
    // The automation switch belongs to the advanced mode only and goes last, so the other controls
    // keep their order in both modes.
    if (in_.advanced) line = std::move(line).child(lane_menu(track, i));
    return line;
  }

  ui::AnyElement track_menu(const session::Track& track, std::size_t i) {
    ui::widgets::IconButton button(indexed("track-menu-button", i), ui::IconId("ellipsis"));
    button.label = std::string(texts().track_options);
    // The menu can stay open longer than this render, so it gets a weak handle to the editor and
    // the track's id rather than references.
    TrackMenuOwner owner{self_.weak_entity(), track.id};
    // The trigger is wrapped in own_press, which keeps the press that opens the menu from also
    // reaching the row and counting as a click on the header.
    return ui::kit::popover(
               indexed("track-menu", i),
               ui::components::menu::Trigger(own_press(ui::div().child(std::move(button).into_any_element()))
                                                 .into_any_element())
                   .into_any_element(),
               [owner](const ui::kit::PopoverHandle& popup, ui::ViewContext&) { return track_context_menu(popup, owner); },
               cx_)
        .into_any_element();
  }

  // Gathers the track's automation lanes with their labels while rendering and hands them to the
  // popover as a copy, so building the menu later needs neither the session nor the track.
  ui::AnyElement lane_menu(const session::Track& track, std::size_t i) {
    const auto& t = texts();
    LaneMenuOwner owner{self_.weak_entity(), track.id, {}, std::nullopt};
    for (const document::AutomationLane& lane : document::automation_lanes(track.inserts)) {
      owner.lanes.emplace_back(lane, automation_lane_label(track.inserts, lane));
    }
    // A track without an entry leaves `owner.open` empty. That draws the switch as off here, and
    // in automation_lane_menu it leaves out the check mark and the entry that hides the lane.
    if (const auto open = in_.open_lanes.find(track.id); open != in_.open_lanes.end()) owner.open = open->second;
    // The switch reads `owner.open` here, before the owner is moved into the popover's callback
    // below; building it after that move would read a moved-from value.
    ui::Div control = track_header_control("automation", i, theme_, "A", owner.open.has_value(), ui::accent_color(kViolet));
    const ui::ElementId id = indexed("automation", i);
    const Tip tip{std::string(t.settings_over_time), std::string(t.settings_over_time_hint), std::nullopt,
                  std::string(t.pro_automation)};
    ui::Div trigger = own_press(ui::kit::with_tooltip(id, std::move(control), Tip::tooltip(tip), cx_));
    return ui::kit::popover(
               indexed("automation-menu", i),
               ui::components::menu::Trigger(std::move(trigger).into_any_element()).into_any_element(),
               [owner = std::move(owner)](const ui::kit::PopoverHandle& popup, ui::ViewContext&) {
                 return automation_lane_menu(popup, owner);
               },
               cx_)
        .into_any_element();
  }

  // Volume is present in both modes and balance only in the advanced one. Both sliders start from
  // the track's current strip on each render, and their listeners send new values back under the
  // track's id.
  ui::Div second_line(const session::Track& track, std::size_t i) {
    const auto& t = texts();
    Slider volume(indexed("volume", i), std::string(t.volume));
    volume.unit = "dB";
    volume.value = track.strip.volume_db;
    volume.min = kVolumeMin;
    volume.max = kVolumeMax;
    volume.default_value = 0;
    volume.step = kVolumeStep;
    volume.decimals = 1;
    volume.on_change = editor_value_listener(self_, [id = track.id](Editor& e, double value, EditorContext& c) {
      e.operations->set_track_volume_live(e, id, static_cast<float>(value), c);
    });
    ui::Div line = ui::div().flex().flex_row().gap(kSliderGap).pr(kSliderRightPad).child(slider_box(std::move(volume)));
    // In the simple mode the volume slider is alone in the row and grows to its full width.
    if (!in_.advanced) return line;
    Slider balance(indexed("pan", i), std::string(t.balance));
    balance.value = static_cast<double>(track.strip.pan) * kBalanceReach;
    balance.min = -kBalanceReach;
    balance.max = kBalanceReach;
    balance.default_value = 0;
    balance.step = 1;
    balance.decimals = 0;
    balance.tip = Tip{std::string(t.pan), std::string(t.pan_hint), std::nullopt, std::nullopt};
    // Without an area input the balance is still shown, but its slider gets no change listener.
    if (editor_.area_input) {
      balance.on_change = editor_value_listener(self_, [id = track.id](Editor& e, double value, EditorContext& c) {
        if (e.area_input) e.area_input->set_track_pan_live(e, id, value / kBalanceReach, c);
      });
    }
    return std::move(line).child(slider_box(std::move(balance)));
  }

  // Two sliders share 180 px in the advanced mode: their texts end in an ellipsis where a
  // language's words do not fit.
  static ui::AnyElement slider_box(Slider slider) {
    // Equal growth with a minimum width of 0 splits the row evenly between the sliders, whatever
    // the length of their words.
    return ui::div()
        .flex_1()
        .min_w(0)
        .flex_shrink(1)
        .whitespace_nowrap()
        .text_ellipsis()
        .child(std::move(slider).into_any_element())
        .into_any_element();
  }

  ui::AnyElement meter(const session::Track& track, std::size_t i) {
    const auto level = editor_.play.track_levels.find(track.id);
    // A track with no entry in the level map counts as level 0, which draws an empty meter instead
    // of leaving it out.
    const float fill = track_meter_fill(level == editor_.play.track_levels.end() ? 0.0f : level->second);
    const ui::Hsla colour = fill > kMeterHotFill ? theme_.danger : ui::accent_color(kGreen);
    // Fixing both the top and the bottom lets the bar follow the row's height. The coloured child
    // is anchored at the bottom and takes its height as a fraction, so it grows upwards.
    return ui::div()
        .id(indexed("track-meter", i))
        .absolute()
        .right(kMeterInset)
        .top(kMeterTop)
        .bottom(kMeterTop)
        .w(kMeterWidth)
        .rounded(kMeterRadius)
        .bg(theme_.sunken_background)
        .child(ui::div().absolute().left(0).right(0).bottom(0).h(ui::Length::fraction(fill)).rounded(kMeterRadius).bg(colour))
        .into_any_element();
  }

  const Editor& editor_;
  EditorContext& self_;
  ui::ViewContext& cx_;
  const HeaderInputs& in_;
  const ui::UiPalette& theme_;
};

}  // namespace

// Only draws the switch and its state. The click, the tooltip or the menu is added around it by
// clicked_switch and lane_menu, which is why the state has to come in through `on`.
ui::Div track_header_control(std::string_view name, std::size_t index, const ui::UiPalette& theme, std::string label,
                             bool on, ui::Hsla colour) {
  return ui::div()
      .id(indexed(name, index))
      .w(kSwitchWidth)
      .h(kSwitchHeight)
      .flex_shrink_0()
      .rounded(kSwitchRadius)
      .flex()
      .items_center()
      .justify_center()
      .text_size(kSwitchTextSize)
      .font_weight(kSwitchWeight)
      .cursor(ui::CursorStyle::PointingHand)
      .bg(on ? colour : theme.sunken_background)
      .text_color(on ? kOnLabel : theme.secondary_text)
      .child(std::move(label));
}

float track_meter_fill(float level) {
  // The threshold keeps log10 away from 0 and negative levels, and a NaN fails the comparison too
  // and reads as silence. A level of 0.1 is -20 dB, so it gives 40 here and a fill of 40 / 60,
  // about 0.67.
  const float db = level > kSilentLevel ? 20.0f * std::log10(level) + kMeterFloorDb : kSilentMeterDb;
  return std::clamp(db / kMeterFloorDb, 0.0f, 1.0f);
}

// Builds the whole column for one frame: the head bar with the track count, then the headers in
// session order, each placed by a running `top`. The count covers all tracks of the session, not
// just those in view.
ui::AnyElement Editor::render_track_header(const session::Session& session, const OpenLanes& open_lanes,
                                           std::uint8_t interface_mode, ui::ViewContext& cx, EditorContext& self,
                                           float scroll, float height) {
  const ui::UiPalette& theme = ui::theme_colors(cx);
  const document::DocumentTab* tab = tab_in_view();
  // Any interface mode other than 0 counts as advanced. With no tab in view there is no selection,
  // so no header is highlighted.
  const HeaderInputs inputs{session, open_lanes, interface_mode != 0, tab ? tab->view.selected_track : std::nullopt};
  HeaderBuilder builder(*this, self, cx, inputs);
  ui::Div column = ui::div()
                       .id("track-headers")
                       .absolute()
                       .left(0)
                       .top(0)
                       .w(kTrackHeaderWidth)
                       .h(height)
                       .overflow_hidden()
                       // An area narrower than the column cuts its texts with an ellipsis.
                       .text_ellipsis()
                       .bg(theme.panel_background)
                       .border_r(1)
                       .border_color(theme.border)
                       .child(ui::div()
                                  .absolute()
                                  .left(0)
                                  .top(0)
                                  .w_full()
                                  .h(kTracksRulerHeight)
                                  .px(kPadX)
                                  .flex()
                                  .items_center()
                                  .border_b(1)
                                  .border_color(theme.border)
                                  .child(ui::apply_text_role(ui::div().id("track-count"), ui::TextRole::CAPTION)
                                             .font_weight(kHeadWeight)
                                             .text_color(theme.secondary_text)
                                             .child(ui::fill_placeholders(texts().track_count,
                                                                          {{"n", std::to_string(session.tracks.size())}}))));
  // The first row starts right below the head bar when nothing is scrolled; scrolling by 30 px
  // moves it, and every row after it, up by 30.
  float top = kTracksRulerHeight - scroll;
  for (std::size_t i = 0; i < session.tracks.size(); ++i) {
    const session::Track& track = session.tracks[i];
    // A track with an open lane takes a taller slot, so the next header starts below the lane.
    const float pitch = open_lanes.contains(track.id) ? kTrackRowWithLaneHeight : kTrackRowHeight;
    // Rows out of view are not built at all, which keeps a long session cheap to render.
    if (track_row_visible(top, pitch, height)) column = std::move(column).child(builder.header(track, i, top));
    // The offset has to grow for skipped rows too, or the rows after them would move up.
    top += pitch;
  }
  return std::move(column).into_any_element();
}

}  // namespace sound_app::editor
