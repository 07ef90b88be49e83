// sound::OpenEffect: a file opens the effect's window; a session puts the effect at the end of
// the selected track's rack as one step and opens the window on it.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "dsp/rack/rack_conversions.h"
#include "dsp/rack/rack_params.h"
#include "editor/tests/editor_doubles.h"
#include "ui/input/dispatch.h"
#include "ui/kit/layers.h"

namespace sound_app::editor {
namespace {

using dsp::RackEffectId;
using testing::EditorFixture;

// The result is dereferenced unchecked, so `id` must be an effect that can stand in a rack with
// its default values.
session::Effect default_effect(RackEffectId id) {
  return *dsp::effect_from_rack_values(id, dsp::effect_param_specs(id));
}

// A session whose track 1 holds `inserts` gains.
document::DocumentTab session_with_inserts(std::size_t inserts, std::optional<std::uint64_t> selected = 1) {
  // The inserts are written straight into the first history step, so the tab still has a single
  // step however many gains it starts with.
  document::DocumentTab tab = testing::session_tab(1);
  auto& s = std::get<session::Session>(tab.history.steps[0].document.body);
  for (std::size_t i = 0; i < inserts; ++i) {
    s.tracks.edit(0).inserts.push_back(session::Insert{default_effect(RackEffectId::Amplify), true, {}});
  }
  // This is a track's id and not its index: 1 is the only track, 99 would name a track that is
  // gone, and nullopt means that none is selected.
  tab.view.selected_track = selected;
  return tab;
}

class OpenEffect : public ::testing::Test {
 protected:
  // How many sheets the command opened.
  std::size_t raise(RackEffectId effect) {
    // Sheets stay open from one call to the next, so the result is a difference. After Normalize
    // has opened one, an unknown effect counts 1 before and 1 after, which gives 0.
    const std::size_t before = ui::kit::open_sheet_count(fx.h.window());
    ui::dispatch_action(fx.h.window(), fx.h.app(), sound::OpenEffect(effect));
    fx.settle();
    return ui::kit::open_sheet_count(fx.h.window()) - before;
  }
  std::size_t steps() { return fx.tab(0).history.steps.size(); }
  // Looked up again at each call, because a new step brings a new document. Don't keep the
  // reference across a `raise`.
  const std::vector<session::Insert>& inserts() { return fx.tab(0).session()->tracks[0].inserts; }

  EditorFixture fx;
};

TEST_F(OpenEffect, AFileOpensTheWindowOfAnyEffectWithoutAStep) {
  fx.open(testing::file_tab(48'000));
  EXPECT_EQ(raise(RackEffectId::Normalize), 1u);
  EXPECT_EQ(raise(static_cast<RackEffectId>(40)), 0u) << "no such effect";
  // The one step is the document as it was opened.
  EXPECT_EQ(steps(), 1u);
  EXPECT_TRUE(fx.notices.shown.empty());
}

TEST_F(OpenEffect, ASessionTrackGetsTheEffectWithItsDefaultsAsOneStep) {
  fx.open(session_with_inserts(3));
  // Three gains fill places 0 to 2, so the new insert is expected at index 3, behind them.
  EXPECT_EQ(raise(RackEffectId::Reverb), 1u) << "the window on the new insert";
  ASSERT_EQ(inserts().size(), 4u);
  EXPECT_EQ(inserts()[3].effect, default_effect(RackEffectId::Reverb));
  EXPECT_TRUE(inserts()[3].enabled);
  EXPECT_TRUE(inserts()[3].automation.empty());
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Track effects");
  EXPECT_EQ(steps(), 2u);
  EXPECT_EQ(fx.read().right_panel_page, kEffectsPage);
}

TEST_F(OpenEffect, ASessionRefusesWithANoticeAndNoStep) {
  // An unknown id gets the same text as Normalize. In the last row the rack already holds 32
  // effects, so one more would pass the limit.
  const struct {
    const char* name;
    document::DocumentTab tab;
    RackEffectId effect;
    std::string notice;
  } rows[] = {
      {"an effect that changes the length", session_with_inserts(0), RackEffectId::Normalize,
       "This effect changes the length, so it works on a single file, not live on a track."},
      {"no such effect", session_with_inserts(0), static_cast<RackEffectId>(40),
       "This effect changes the length, so it works on a single file, not live on a track."},
      {"no selected track", session_with_inserts(0, std::nullopt), RackEffectId::Reverb, "Select a track first."},
      {"a full rack", session_with_inserts(32), RackEffectId::Reverb,
       "A track holds at most 32 effects. Remove one to add another."},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The old tab goes first so that `tab(0)` is this row's session. The notices are cleared after
    // that, so the list holds just what the command says.
    if (!fx.read().tabs.empty()) fx.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
    fx.notices.shown.clear();
    fx.open(row.tab);
    EXPECT_EQ(raise(row.effect), 0u);
    EXPECT_EQ(fx.notice_texts(), std::vector<std::string>{row.notice});
    EXPECT_EQ(steps(), 1u);
  }
}

// The window is asked for the insert all the same, and there is none to show it on.
TEST_F(OpenEffect, AStaleTrackOrARefusedStepOpensNoWindow) {
  // The session's track has id 1, so the selected id 99 matches nothing, and no step is made.
  fx.open(session_with_inserts(0, 99));
  EXPECT_EQ(raise(RackEffectId::Reverb), 0u);
  EXPECT_EQ(steps(), 1u);
  EXPECT_EQ(fx.read().right_panel_page, kEffectsPage);

  document::DocumentTab refused = session_with_inserts(0);
  // Changed directly in the history, so the session opens with a rate that makes the editor refuse
  // the next step.
  std::get<session::Session>(refused.history.steps[0].document.body).sample_rate = 500;
  fx.run([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  fx.open(std::move(refused));
  EXPECT_EQ(raise(RackEffectId::Reverb), 0u);
  EXPECT_EQ(steps(), 1u);
  // The list was not cleared after the stale track above, so one notice in all stands for both
  // attempts.
  ASSERT_EQ(fx.notices.shown.size(), 1u);
  EXPECT_EQ(fx.read().right_panel_page, kEffectsPage);
}

}  // namespace
}  // namespace sound_app::editor
