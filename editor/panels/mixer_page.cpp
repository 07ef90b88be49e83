// The Mixer page of a session: per track a live meter, its volume and its send to the shared
// room, then the master with its meter and volume. Built from one copy of the session.

#include <cmath>
#include <utility>

#include "editor/area/editor_listener.h"
#include "editor/panels/panel_blocks.h"
#include "editor/panels/panel_views.h"
#include "editor/panels/row_window.h"
#include "editor/window/level_meter.h"
#include "texts/lookup.h"
#include "widgets/slider.h"
#include "widgets/text_role.h"
#include "widgets/tooltip.h"

namespace sound_app::editor::panels {
namespace {

using ui::components::slider::Slider;

// Serves both as the answer for a missing send and as the send slider's minimum and default, so a
// track without a send rests at the bottom of its slider.
constexpr float kNoSendDb = -60;
// The column's spacing and the window's arithmetic both use this gap, so the cards drawn stay in
// line with the scroll position.
constexpr float kGap = 10;

// The send to the session's first bus, the shared room; -60 dB without one.
float room_send_db(const session::Session& session, const session::Track& track) {
  if (session.buses.empty()) return kNoSendDb;
  const std::uint64_t room = session.buses.front().id;
  // The first send to the room counts. A track that sends only to other buses falls through and
  // reads -60 dB too.
  for (const session::Send& send : track.sends) {
    if (send.bus == room) return send.level_db;
  }
  return kNoSendDb;
}

// Tracks and master share this range, so equal positions mean equal volumes on the page. The value
// is handed on as it is, without clamping to -40 to 12 here.
Slider volume_slider(ui::ElementId id, double value) {
  Slider slider(std::move(id), std::string(l10n::texts<l10n::EditorTexts>().volume));
  slider.unit = "dB";
  slider.min = -40;
  slider.max = 12;
  slider.default_value = 0;
  slider.step = 1;
  slider.decimals = 1;
  slider.value = value;
  return slider;
}

// The name may shrink to nothing while the meter keeps its 90 px, so a long track name cannot
// squeeze the meter.
ui::AnyElement meter_row(std::string name, float level, float peak, ui::App& app) {
  return ui::div()
      .flex()
      .flex_row()
      .items_center()
      .justify_between()
      .gap(8)
      .child(ui::apply_text_role(ui::div().min_w(0), ui::TextRole::STRONG).child(std::move(name)))
      .child(ui::div().w(90).flex_shrink_0().child(level_meter(app, level, peak)))
      .into_any_element();
}

// The change handlers capture the track's id, not its index or a reference: the session copy ends
// with the page build, and an index could mean another track by the time a slider moves. The index
// only names the elements.
ui::Div track_card(const session::Session& session, const session::Track& track, std::size_t index,
                          const Editor& editor, ui::ViewContext& cx, EditorContext& self) {
  const auto& t = l10n::texts<l10n::EditorTexts>();
  const auto number = static_cast<std::int64_t>(index);
  // Looked up without inserting, as the editor is const here. A track with no entry, such as one
  // that has not played, shows level 0.
  const auto level = editor.play.track_levels.find(track.id);
  Slider volume = volume_slider(ui::ElementId("mixer-volume", number), track.strip.volume_db);
  volume.on_change = editor_value_listener(self, [id = track.id](Editor& e, double value, EditorContext& c) {
    e.operations->set_track_volume_live(e, id, static_cast<float>(value), c);
  });
  Slider send(ui::ElementId("mixer-send", number), std::string(t.to_shared_room));
  send.unit = "dB";
  send.min = kNoSendDb;
  send.max = 0;
  send.default_value = kNoSendDb;
  send.step = 1;
  send.value = room_send_db(session, track);
  send.tip = ui::components::tooltip::Tip{std::string(t.to_shared_room), std::string(t.to_shared_room_hint), std::nullopt,
                                          std::string(t.pro_reverb_send)};
  send.on_change = editor_value_listener(self, [id = track.id](Editor& e, double value, EditorContext& c) {
    e.operations->set_room_send(e, id, static_cast<float>(value), c);
  });
  // Track meters pass 0 as their peak; only the master has a held peak to show.
  return panel_card(cx)
      .id(ui::ElementId("mixer-track", number))
      .child(meter_row(track.name, level == editor.play.track_levels.end() ? 0.0f : level->second, 0, cx.app()))
      .child(std::move(volume).into_any_element())
      .child(std::move(send).into_any_element());
}

}  // namespace

// A tab that is not a session gets an empty column, and nothing below has to deal with a null
// session.
ui::AnyElement mixer_page(Editor& editor, const document::DocumentTab& tab, ui::ViewContext& cx, EditorContext& self) {
  const session::Session* shown = tab.session();
  if (!shown) return ui::div().flex().flex_col().into_any_element();
  const session::Session session = shown->clone();
  const auto& t = l10n::texts<l10n::EditorTexts>();
  ui::Div column = ui::div().flex().flex_col().p(16).gap(kGap).child(panel_hint(std::string(t.mixer_hint), cx));
  const ui::ElementId card_height("mixer-card-height");
  // Below the page's padding and its hint; each card with the gap after it.
  const RowWindow cards =
      rows_near_view(session.tracks.size(), measured_row_height(card_height, 150, cx) + kGap, 62, "right-scroll", cx);
  // The column also puts its gap after this spacer, so the spacer gives up one gap. With cards 150
  // px high the pitch is 160: three cards above make 480, and a spacer of 470 plus the gap of 10
  // puts the next card at 480.
  column = std::move(column).child(rows_left_out(cards.above - kGap));
  for (std::size_t i = cards.first; i < cards.last; ++i) {
    ui::Div card = track_card(session, session.tracks[i], i, editor, cx, self);
    // The measured height is that of the card alone, which is why the window adds the gap to it
    // separately.
    if (i == cards.first) card = std::move(card).relative_position().child(measure_row_height(card_height, cx));
    column = std::move(column).child(std::move(card));
  }
  column = std::move(column).child(rows_left_out(cards.below - kGap));
  const auto [left, right] = editor.play.master_level;
  Slider master = volume_slider("master-volume", session.master.volume_db);
  master.on_change = editor_value_listener(self, [](Editor& e, double value, EditorContext& c) {
    e.operations->set_master_volume(e, static_cast<float>(value), c);
  });
  // One meter stands for both channels and shows the louder: 0.3 and 0.5 give 0.5. A right level
  // that is not a number means the left one is shown by itself.
  return std::move(column)
      .child(panel_card(cx)
                 .id("mixer-master")
                 .child(meter_row(std::string(t.master), std::isnan(right) ? left : std::max(left, right),
                                  editor.play.peak_hold, cx.app()))
                 .child(std::move(master).into_any_element()))
      .into_any_element();
}

}  // namespace sound_app::editor::panels
