// The Fixes page: a file's repair and noise sections, a session track's kind, crossfade and quick
// fixes, and the measurement it keeps fresh.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tests/panel_fixture.h"

namespace sound_app::editor {
namespace {

using namespace testing;

TEST(FixesPageTest, AFileOffersTheRepairAndNoiseLearning) {
  PanelFixture p;
  p.open(file_tab(48000));
  EXPECT_EQ(p.f.h.text("noise-status"), "No noise learned yet.");
  const std::vector<std::pair<std::string, std::string>> clicks = {
      {"fix-it", "fix_recording"}, {"learn-noise", "capture_noise"}, {"reduce-noise", "open_effect(0)"}};
  for (const auto& [id, call] : clicks) {
    p.click(id);
    // Comparing the whole log shows that one click makes exactly one call, with nothing left over
    // from the click before.
    EXPECT_EQ(p.ops.log, std::vector<std::string>{call}) << id;
  }
  p.change_tab([](document::DocumentTab& tab) {
    auto profile = std::make_shared<dsp::NoiseProfile>();
    // 1.26 is chosen to show the rounding: the page gives one decimal, so 1.3 s.
    profile->seconds = 1.26f;
    tab.noise_profile = std::move(profile);
  });
  EXPECT_EQ(p.f.h.text("noise-status"), "Noise learned from 1.3 s.");
}

// Changes track 0 of the session that session_with_selection() gives, which is the track the page
// then describes. The inserts are moved in, so the edit is meant to run once.
document::DocumentTab track_of(session::TrackKind kind, session::FadeShape shape,
                               std::vector<session::Insert> inserts = {}) {
  return testing::edited_session(session_with_selection(), [&](session::Session& s) {
    session::Track& track = s.tracks.edit(0);
    track.kind = kind;
    track.crossfade = shape;
    track.inserts = std::move(inserts);
  });
}

// Lists the quick fixes in the order they appear on the screen, not by number: rows are looked up
// under ids 0 to 5 and then sorted by their vertical position. A new fix numbered 6 or higher
// needs a wider loop to be noticed.
std::vector<int> offered_fixes(PanelFixture& p) {
  std::vector<int> shown;
  for (int fix = 0; fix < 6; ++fix) {
    const ui::FrameNode* row = p.f.h.find(fmt::format("quick-fix-{}", fix));
    if (row) shown.push_back(fix);
  }
  std::ranges::sort(shown, [&](int a, int b) {
    return p.f.h.bounds(fmt::format("quick-fix-{}", a)).origin.y < p.f.h.bounds(fmt::format("quick-fix-{}", b)).origin.y;
  });
  return shown;
}

// A segment may report its state as selected or as checked, and either counts. A segment that is
// not found, or has no accessibility data, counts as not selected.
bool segment_selected(PanelFixture& p, std::string_view control, int index) {
  const ui::FrameNode* node = p.find_within(control, std::to_string(index));
  return node && node->element->interactivity && node->element->interactivity->accessibility &&
         (node->element->interactivity->accessibility->selected ||
          node->element->interactivity->accessibility->checked.value_or(false));
}

TEST(FixesPageTest, TheTrackKindPicksTheQuickFixesAndTheSegments) {
  struct Case {
    session::TrackKind kind;
    session::FadeShape shape;
    std::vector<int> fixes;
    int kind_segment;
    int crossfade_segment;
  };
  using K = session::TrackKind;
  using F = session::FadeShape;
  // The fixes are in screen order, so {5, 2} for music means that fix 5 stands above fix 2. Kinds
  // and shapes without a segment of their own fall back to the first: Other among the kinds,
  // Exponential and Logarithmic among the crossfades.
  const std::vector<Case> cases = {
      {K::Dialogue, F::EqualPower, {0, 1, 2, 3, 4}, 0, 0}, {K::Music, F::Linear, {5, 2}, 1, 1},
      {K::Effects, F::SCurve, {0, 2}, 2, 2},               {K::Ambience, F::Exponential, {0, 2}, 3, 0},
      {K::Other, F::Logarithmic, {0, 2}, 0, 0},
  };
  for (const Case& c : cases) {
    // A new fixture for each case keeps rows drawn for one kind of track from being found in the
    // next.
    PanelFixture p;
    p.open(track_of(c.kind, c.shape));
    EXPECT_EQ(offered_fixes(p), c.fixes) << int(c.kind);
    EXPECT_TRUE(segment_selected(p, "track-kind", c.kind_segment)) << int(c.kind);
    EXPECT_TRUE(segment_selected(p, "crossfade", c.crossfade_segment)) << int(c.shape);
  }
}

TEST(FixesPageTest, ControlsActOnTheSelectedTrack) {
  PanelFixture p;
  p.open(track_of(session::TrackKind::Other, session::FadeShape::Linear));
  p.click_within("track-kind", "1");
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"set_selected_track_kind(1)"});
  p.click_within("crossfade", "2");
  // Segment 2 sends 4, so a crossfade segment's position is translated into another value before
  // the call. Passing the position on directly would set the wrong shape.
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"set_selected_track_crossfade(4)"});
  p.click("quick-fix-switch-2");
  // The track has no inserts, so its switch is off and the click asks for it to be turned on.
  EXPECT_EQ(p.ops.log, std::vector<std::string>{"toggle_quick_fix(1, 2, true)"});
}

TEST(FixesPageTest, ASwitchIsOnOnlyForAnEnabledInsertOfItsKind) {
  PanelFixture p;
  // A gate that is present but disabled and a compressor that is enabled. Only switch 2 may read
  // as on; having an insert on the track is not enough.
  p.open(track_of(session::TrackKind::Dialogue, session::FadeShape::EqualPower,
                  {{session::Effect::with_defaults(session::EffectKind::Gate), false, {}},
                   {session::Effect::with_defaults(session::EffectKind::Compressor), true, {}}}));
  const auto checked = [&](int fix) {
    const auto style = p.f.h.find(fmt::format("quick-fix-switch-{}", fix));
    // A switch without a checked state reads as off, and so does one that is not on the page.
    return style && style->element->interactivity->accessibility->checked.value_or(false);
  };
  EXPECT_FALSE(checked(0));
  EXPECT_TRUE(checked(2));
  EXPECT_FALSE(checked(1));
}

TEST(FixesPageTest, TheDuckingSwitchIsOnExactlyWhileTheMusicTrackDucks) {
  // Ducking can be absent, present but turned off, or turned on. The middle row matters most:
  // stored settings alone must not turn the switch on.
  const struct {
    std::optional<session::Ducking> ducking;
    bool on;
  } rows[] = {{std::nullopt, false}, {session::Ducking{10.0f, false}, false}, {session::Ducking{10.0f, true}, true}};
  for (const auto& row : rows) {
    PanelFixture p;
    p.open(testing::edited_session(track_of(session::TrackKind::Music, session::FadeShape::Linear),
                                   [&](session::Session& s) { s.tracks.edit(0).ducking = row.ducking; }));
    const ui::FrameNode* ducking = p.f.h.find("quick-fix-switch-5");
    // Stops before the node is used; the fix is offered only on the music track in the cases
    // above.
    ASSERT_NE(ducking, nullptr);
    EXPECT_EQ(ducking->element->interactivity->accessibility->checked.value_or(false), row.on) << row.ducking.has_value();
  }
}

TEST(FixesPageTest, WithoutASelectedTrackTheSessionAsksForOne) {
  PanelFixture p;
  p.open(session_tab());
  EXPECT_NE(p.f.h.text("right-scroll").find("Select a track first."), std::string::npos);
  // The loudness section does not depend on a track, so it stays while the track's own controls
  // are hidden.
  EXPECT_TRUE(p.shown("loudness"));
  EXPECT_FALSE(p.shown("track-kind"));
}

TEST(FixesPageTest, ASelectionOnlyAnalysisStartsOneWholeFileMeasurement) {
  PanelFixture p;
  // Lets a requested analysis deliver a result, which the checks on the tab's analysis below need.
  p.ops.run_measurements = true;
  p.f.update([](Editor& e, EditorContext&) {
    // Another page is shown first, so that opening the tab does not start a measurement by itself;
    // the count of 0 below confirms it.
    e.right_panel_page = kMarkersPage;
  });
  document::DocumentTab tab = file_tab(48000);
  document::FileAnalysis part;
  // The analysis is up to date by its revision but stops at frame 100 of 48000. A check of the
  // revision alone would take it for complete.
  part.end = 100;
  part.document_revision = tab.document_revision;
  tab.analysis = part;
  p.open(std::move(tab));
  EXPECT_EQ(p.ops.analyses.size(), 0u);
  p.show_right(kFixesPage);
  EXPECT_EQ(p.ops.analyses.size(), 1u);
  EXPECT_TRUE(p.ops.analyses.back());
  ASSERT_TRUE(p.f.tab(0).analysis);
  EXPECT_EQ(p.f.tab(0).analysis->end, 48000u);
  // Coming back to the page and redrawing must find the whole-file result and leave the count at
  // 1; otherwise each visit would measure the file again.
  for (int i = 0; i < 3; ++i) {
    p.show_right(kEffectsPage);
    p.show_right(kFixesPage);
  }
  p.f.h.app().refresh_windows();
  p.f.settle();
  EXPECT_EQ(p.ops.analyses.size(), 1u);
  EXPECT_TRUE(p.shown("loudness-value"));
}

TEST(FixesPageTest, AFailedMeasurementRunsOncePerRevisionAndSaysSo) {
  PanelFixture p;
  p.ops.run_measurements = true;
  // The loudness meter refuses a rate of 0, so the measurement fails.
  p.open(file_tab(48000, "a.wav", false, std::nullopt, 0));
  // Each redraw is a new chance to ask for the missing measurement. The failure has to be
  // remembered for this revision, or the page would ask again on every pass.
  for (int i = 0; i < 4; ++i) {
    p.f.h.app().refresh_windows();
    p.f.settle();
  }
  EXPECT_EQ(p.ops.analyses.size(), 1u);
  EXPECT_EQ(p.f.h.text("loudness-hint"), "The loudness could not be measured.");
  // A new revision makes the remembered failure out of date, so exactly one more attempt follows.
  p.change_tab([](document::DocumentTab& tab) { ++tab.document_revision; });
  EXPECT_EQ(p.ops.analyses.size(), 2u);
}

}  // namespace
}  // namespace sound_app::editor
