// The Effects page: a file's scratch rack with its buttons, a session track's inserts with the
// add-effect menu and ducking, the entry cards, and the rack limit of a track.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "actions/action_types.h"
#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"
#include "editor/area/track_menus.h"
#include "editor/tests/panel_fixture.h"
#include "ui/kit/popover.h"
#include "widgets/testing/widget_harness.h"

namespace sound_app::editor {
namespace {

using namespace testing;

// Checks the Effects page from both ends. The `PanelFixture` tests draw the page, click its
// buttons and compare the operation calls written to `ops.log`, which stand in for real edits. The
// `EditorFixture` tests run the editor's own operations and look at the document, its history and
// the notices. `track_with_inserts` builds the session for both. Two tests need less: one draws
// the add-effect menu alone to see when its action is raised, and the last compares parameter
// summaries without any page.
bool disabled(PanelFixture& p, std::string_view id) { return p.disabled_button(id); }

TEST(RackPageTest, AFileRackIsDisabledWhileEmptyAndSaysWhereItApplies) {
  PanelFixture p;
  p.open(file_tab(1000));
  p.show_right(kEffectsPage);
  const std::string page = p.f.h.text("right-scroll");
  EXPECT_NE(page.find("No selection: the rack applies to the whole file."), std::string::npos);
  EXPECT_NE(page.find("Add effects from the list on the left"), std::string::npos);
  for (const char* id : {"rack-preview", "rack-apply", "rack-favourite"}) EXPECT_TRUE(disabled(p, id)) << id;
  // A click on a disabled button must not reach the operations, so the log has to stay empty.
  p.click("rack-apply");
  EXPECT_TRUE(p.ops.log.empty());

  // A rack with entries is what enables the three buttons; the range from 10 to 20 is what changes
  // the sentence about where the rack applies. The second entry starts switched off for the
  // `rack-on-1` click below.
  p.change_tab([](document::DocumentTab& tab) {
    tab.rack = {{dsp::RackEffectId::Hum, {}, true}, {dsp::RackEffectId::Echo, {}, false}};
    tab.view.start = 10;
    tab.view.end = 20;
  });
  EXPECT_NE(p.f.h.text("right-scroll").find("The rack applies to the selection."), std::string::npos);
  for (const char* id : {"rack-preview", "rack-apply", "rack-favourite"}) EXPECT_FALSE(disabled(p, id)) << id;
  EXPECT_TRUE(p.shown("rack-1"));
  // The first entry has nothing above it to change places with, so it gets no up button.
  EXPECT_FALSE(p.shown("rack-up-0"));
  EXPECT_TRUE(p.shown("rack-up-1"));
  EXPECT_EQ(p.f.h.text("rack-name-0"), "Remove hum");
  // Each button id with the one call it must make. `rack-on-1` asks for true because that entry is
  // off. The calls are only logged, so entry 1 is still there to be clicked after
  // `remove_rack_item(0)`.
  const std::vector<std::pair<std::string, std::string>> clicks = {
      {"rack-preview", "toggle_rack_preview"}, {"rack-apply", "apply_rack"}, {"rack-favourite", "save_rack_as_favourite"},
      {"rack-up-1", "move_rack_item_up(1)"},   {"rack-x-0", "remove_rack_item(0)"}, {"rack-name-1", "edit_rack_item(1)"},
      {"rack-on-1", "set_rack_item_on(1, true)"}};
  for (const auto& [id, call] : clicks) {
    p.click(id);
    // The log must equal this single call, so a click that raised two operations would fail as
    // well.
    EXPECT_EQ(p.ops.log, std::vector<std::string>{call}) << id;
  }
  // Previewing is state of the editor and not of the tab, so it is set there. `notify` asks for
  // the redraw and `settle` lets it happen before the label is read.
  p.f.update([](Editor& e, EditorContext& cx) {
    e.play.previewing = true;
    cx.notify();
  });
  p.f.settle();
  EXPECT_EQ(p.f.h.text("rack-preview"), "Stop preview");
}

TEST(RackPageTest, ASessionWithoutASelectedTrackOnlyAsksForOne) {
  PanelFixture p;
  p.open(session_tab(2));
  p.show_right(kEffectsPage);
  // Compares the whole text of the page, so a caption or an effect card beside the hint would fail
  // the test.
  EXPECT_EQ(p.f.h.text("right-scroll"), "Select a track first.");
  EXPECT_FALSE(p.shown("add-effect-button"));
}

// Builds a session whose first track has the given kind and number of reverbs. Only the insert at
// index 1 is off, which gives the switch tests one of each state. The name contains markup
// characters so that a page that interpreted them would show a different caption. The calls
// expected below address this track by id 1, while the document holds it at index 0.
document::DocumentTab track_with_inserts(session::TrackKind kind, std::size_t inserts) {
  return testing::edited_session(session_with_selection(), [&](session::Session& s) {
    session::Track& track = s.tracks.edit(0);
    track.kind = kind;
    track.name = "<i>Host</i>";
    for (std::size_t i = 0; i < inserts; ++i) track.inserts.push_back({session::Effect::with_defaults(session::EffectKind::Reverb), i != 1, {}});
  });
}

TEST(RackPageTest, ATrackShowsItsInsertsWhichActOnTheTrack) {
  PanelFixture p;
  p.open(track_with_inserts(session::TrackKind::Dialogue, 2));
  p.show_right(kEffectsPage);
  EXPECT_EQ(p.f.h.text("track-effects-caption"),
            "Effects on <i>Host</i>, top to bottom. They play live; your recordings stay unchanged.");
  EXPECT_EQ(p.f.h.text("rack-name-1"), "Room sound");
  // The ducking control belongs to music tracks; this one is dialogue.
  EXPECT_FALSE(p.shown("ducking"));
  // The first argument is the track's id and the second the insert's index. The switch sends the
  // opposite of the present state: insert 1 is off and asks for true, insert 0 is on and asks for
  // false.
  const std::vector<std::pair<std::string, std::string>> clicks = {
      {"rack-x-1", "remove_track_effect(1, 1)"}, {"rack-up-1", "move_track_effect_up(1, 1)"},
      {"rack-name-0", "edit_track_effect(1, 0)"}, {"rack-on-1", "set_track_effect_enabled(1, 1, true)"},
      {"rack-on-0", "set_track_effect_enabled(1, 0, false)"}};
  for (const auto& [id, call] : clicks) {
    p.click(id);
    EXPECT_EQ(p.ops.log, std::vector<std::string>{call}) << id;
  }
}

TEST(RackPageTest, TheAddEffectMenuOffersTheTwentyLiveKindsInIdOrder) {
  PanelFixture p;
  p.open(track_with_inserts(session::TrackKind::Dialogue, 0));
  p.show_right(kEffectsPage);
  EXPECT_NE(p.f.h.text("right-scroll").find("No effects yet."), std::string::npos);
  p.click("add-effect-button");
  std::vector<int> offered;
  // Tries each id from 0 to 31 and keeps those whose text names a visible menu entry. Kinds
  // missing from the menu, such as 0 or 26, leave a gap in the list.
  for (int id = 0; id < 32; ++id) {
    if (p.shown(std::string(dsp::rack_effect_text(static_cast<dsp::RackEffectId>(id))))) offered.push_back(id);
  }
  const std::vector<int> live = {2, 6, 7, 8, 9, 12, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 29, 30, 31};
  EXPECT_EQ(offered, live);
  p.click("reverb");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"open_effect(20)"});
  // Choosing an entry must also close the menu, so the entry is gone after the click.
  EXPECT_FALSE(p.shown("reverb"));
}

// The chosen kind is raised while its menu still shows; the menu closes after.
TEST(RackPageTest, AnAddEffectEntryActsBeforeItsMenuCloses) {
  ui::test::WidgetHarness h;
  // Filled in when the popover builds its content, so it is read only after the trigger has opened
  // the menu.
  std::optional<ui::kit::PopoverHandle> menu;
  std::vector<std::pair<int, bool>> raised;  // the kind, and whether the menu was open then
  h.render([&](ui::ViewContext& cx) {
    return ui::div()
        .size_full()
        .on_action<sound::OpenEffect>([&](const sound::OpenEffect& action, ui::EventContext& e) {
          raised.emplace_back(static_cast<int>(action.payload()), menu->is_open(e.app()));
        })
        .child(ui::kit::popover("effects", ui::div().size(20).into_any_element(),
                                [&](const ui::kit::PopoverHandle& popup, ui::ViewContext&) {
                                  menu = popup;
                                  return insert_effect_menu(popup);
                                },
                                cx))
        .into_any_element();
  });
  ui::test::click(h, "effects.trigger");
  ASSERT_NE(h.find("echo"), nullptr);
  ui::test::click(h, "echo");
  // One action with the flag true: the menu was still open when the kind arrived. The two checks
  // after it show that it closed once the click was done.
  EXPECT_EQ(raised, (std::vector<std::pair<int, bool>>{{static_cast<int>(dsp::RackEffectId::Echo), true}}));
  EXPECT_FALSE(menu->is_open(h.app()));
  EXPECT_EQ(h.find("echo"), nullptr);
}

TEST(RackPageTest, AMusicTrackOffersItsDuckingAmount) {
  PanelFixture p;
  document::DocumentTab tab = track_with_inserts(session::TrackKind::Music, 0);
  p.open(std::move(tab));
  p.show_right(kEffectsPage);
  ASSERT_TRUE(p.shown("ducking"));
  // A track without stored ducking shows the control at 0 dB instead of hiding it.
  EXPECT_NE(p.f.h.text("ducking").find("0 dB"), std::string::npos) << p.f.h.text("ducking");
  // Changes a copy of the document and commits it, so the page is redrawn from a new history step
  // as after a real edit.
  p.change_tab([](document::DocumentTab& t) {
    document::Document doc = t.document();
    std::get<session::Session>(doc.body).tracks.edit(0).ducking = session::Ducking{12};
    ASSERT_TRUE(t.commit(std::move(doc), std::string_view("Duck"), t.view, {}).has_value());
  });
  EXPECT_NE(p.f.h.text("ducking").find("12 dB"), std::string::npos) << p.f.h.text("ducking");
  p.change_tab([](document::DocumentTab& t) {
    document::Document doc = t.document();
    // Only the flag changes; the 12 must stay both in the document and on the page.
    std::get<session::Session>(doc.body).tracks.edit(0).ducking->on = false;
    ASSERT_TRUE(t.commit(std::move(doc), std::string_view("Off"), t.view, {}).has_value());
  });
  EXPECT_NE(p.f.h.text("ducking").find("12 dB"), std::string::npos) << "ducking that is off keeps its amount";
}

TEST(RackPageTest, TheThirtyThirdInsertIsRefusedAndTheTrackStaysAsItWas) {
  testing::EditorFixture f;
  // 32 inserts are the most a track takes, so the gate would be the 33rd.
  f.open(track_with_inserts(session::TrackKind::Dialogue, 32));
  const std::size_t steps = f.tab(0).history.steps.size();
  f.run([](Editor& e, EditorContext& cx) { e.toggle_quick_fix(1, 0, true, cx); });
  EXPECT_EQ(f.tab(0).history.steps.size(), steps);
  EXPECT_EQ(f.tab(0).session()->tracks[0].inserts.size(), 32u);
  // The refusal is told to the user in one notice, and the checks above show that it left neither
  // a step nor an insert.
  ASSERT_EQ(f.notices.shown.size(), 1u);
  // Removing one leaves 31, so the same fix now fits and brings the track back to 32. This shows
  // that the limit, and not the fix, caused the refusal.
  f.run([](Editor& e, EditorContext& cx) { e.remove_track_effect(1, 0, cx); });
  f.run([](Editor& e, EditorContext& cx) { e.toggle_quick_fix(1, 0, true, cx); });
  const auto& inserts = f.tab(0).session()->tracks[0].inserts;
  ASSERT_EQ(inserts.size(), 32u);
  EXPECT_EQ(inserts.front().effect.kind(), session::EffectKind::Gate);  // it runs before the reverbs
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), "Reduce background noise");
}

TEST(RackPageTest, DuckingIsOnAboveFourTenthsOfADecibelAndOneDragIsOneStep) {
  EditorFixture f;
  f.open(track_with_inserts(session::TrackKind::Music, 0));
  const std::size_t steps = f.tab(0).history.steps.size();
  // Returns a copy of the ducking from the current document, so each check sees the latest call's
  // result.
  const auto ducking = [&] { return f.tab(0).session()->tracks[0].ducking; };
  // 0.5 lies just above the 0.4 limit and switches ducking on; 0.3 further down lies just below
  // and switches it off, yet is still stored as the amount.
  f.run([](Editor& e, EditorContext& cx) { e.set_track_ducking(0.5f, cx); });
  ASSERT_TRUE(ducking());
  EXPECT_EQ(ducking()->amount_db, 0.5f);
  f.run([](Editor& e, EditorContext& cx) { e.set_track_ducking(14.0f, cx); });
  EXPECT_EQ(ducking()->amount_db, 14.0f);
  f.run([](Editor& e, EditorContext& cx) { e.set_track_ducking(0.3f, cx); });
  ASSERT_TRUE(ducking()) << "the amount stays";
  EXPECT_FALSE(ducking()->on);
  EXPECT_EQ(ducking()->amount_db, 0.3f);
  // Three calls in a row add one step, so a single undo takes back the whole drag.
  EXPECT_EQ(f.tab(0).history.steps.size(), steps + 1);
  EXPECT_EQ(f.tab(0).history.current_step().label.text(), "Track effects");
}

// The summary line lists at most three parameters that differ from their defaults or are always
// listed; the rule is the rack's own, checked here on the kinds the page shows.
TEST(RackPageTest, TheSummaryLineListsChangedParametersOnly) {
  const auto params = dsp::rack_params(dsp::RackEffectId::Compressor);
  // The loop below writes five values by index, so fewer parameters must stop the test here.
  ASSERT_GE(params.size(), 5u);
  // The effect's starting values. With nothing changed, the labels are just those of the
  // parameters marked `always_shown`, counted next.
  std::vector<float> values = dsp::effect_param_specs(dsp::RackEffectId::Compressor);
  std::size_t always = 0;
  for (const dsp::RackParam& param : params) always += param.always_shown;
  EXPECT_EQ(dsp::changed_param_labels(params, values).size(), always);
  for (std::size_t i = 0; i < 5; ++i) values[i] = params[i].max;
  const std::string five = dsp::effect_param_rows(dsp::RackEffectId::Compressor, values);
  // Five parameters are at their maximum, but two commas mean that three are listed.
  EXPECT_EQ(std::ranges::count(five, ','), 2) << five;
  std::vector<float> barely = dsp::effect_param_specs(dsp::RackEffectId::Compressor);
  // A change of 0.00005 counts as none and one of 0.0002 as a change, so rounding noise does not
  // bring a parameter into the summary.
  barely[0] += 0.00005f;
  std::vector<float> beyond = dsp::effect_param_specs(dsp::RackEffectId::Compressor);
  beyond[0] += 0.0002f;
  EXPECT_EQ(dsp::changed_param_labels(params, barely).size(), always);
  // If the first parameter is always shown it is in the count already, and changing it adds no
  // label.
  EXPECT_EQ(dsp::changed_param_labels(params, beyond).size(), always + (params[0].always_shown ? 0 : 1));
  EXPECT_EQ(dsp::effect_param_rows(dsp::RackEffectId::Reverse, {}), "");
}

}  // namespace
}  // namespace sound_app::editor
