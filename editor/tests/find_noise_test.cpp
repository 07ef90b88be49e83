// Stepping through a file's short noises, and the spectral edits that treat them.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "dsp/analysis/short_noises.h"
#include "editor/editor.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "ui/input/dispatch.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Five seconds of quiet hiss with a loud click every second.
document::DocumentTab clicky_file() {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(48000, 1, 5 * 48000);
  std::uint32_t seed = 1;
  for (float& sample : audio.channels[0]) {
    // A generator with a fixed seed gives the same hiss on every run, so the analysis sees
    // identical samples each time. The unsigned multiplication wraps around by design of the
    // language.
    seed = seed * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^24 give a value from 0 up to but not including 1. Less 0.5 and
    // times 0.001, the hiss stays within 0.0005 of zero, far below the clicks at 0.9.
    sample = 0.001f * (static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) - 0.5f);
  }
  // Clicks start at frames 48000, 96000, 144000 and 192000; none sits at the very start of the
  // file. Each lasts 96 frames, 2 ms at this rate, and flips sign at every sample.
  for (std::size_t second = 1; second < 5; ++second) {
    for (std::size_t i = 0; i < 96; ++i) audio.channels[0][second * 48000 + i] = i % 2 ? 0.9f : -0.9f;
  }
  return testing::tab_of(std::move(audio), {}, "c.wav");
}

// Start and end frame, then low and high frequency. The hits are in order of their start and do
// not overlap, which the expected results of the jump tests rest on.
const std::vector<dsp::AnalysisHit> kHits = {{1000, 1100, 200, 400}, {5000, 5100, 300, 600}, {9000, 9200, 100, 900}};

// The tests reach the jump in two ways: press() goes through the whole command with its analysis
// and stored hits, while jump() hands over a list directly and so tests only the choice of the
// next hit.
class FindNoise : public ::testing::Test {
 protected:
  void press() { f.run([](Editor& e, EditorContext& cx) { e.find_noise(cx); }); }
  void jump(const std::vector<dsp::AnalysisHit>& hits) {
    f.run([&](Editor& e, EditorContext& cx) { e.jump_to_next_hit(hits, cx); });
  }
  void select(document::ViewState view) {
    f.update([&](Editor& e, EditorContext& cx) { e.set_selection(std::move(view), cx); });
  }
  // Throws if no tab is active, which fails the test at once instead of reading a wrong tab.
  const document::DocumentTab& shown() { return f.read().tabs.at(f.read().active_tab.value()); }

  EditorFixture f;
};

TEST_F(FindNoise, TheFirstPressShowsTheSpectrumAnalysesAndSelectsTheFirstNoise) {
  document::DocumentTab tab = clicky_file();
  // The expected hits come from running the same analysis directly. This has to happen before the
  // tab is moved into the fixture.
  const std::vector<dsp::AnalysisHit> expected = dsp::find_short_noises_job(tab.sound_file()->audio);
  ASSERT_FALSE(expected.empty());
  f.open(std::move(tab));
  // The spectrum must be off beforehand, or the check after the press would prove nothing.
  ASSERT_FALSE(::shell::prefs::Preferences::current(f.h.app()).spectrum);
  press();
  EXPECT_TRUE(::shell::prefs::Preferences::current(f.h.app()).spectrum);
  EXPECT_EQ(shown().view.start, expected[0].start);
  EXPECT_EQ(shown().view.end, expected[0].end);
  EXPECT_EQ(shown().view.band, (std::pair{expected[0].low_hz, expected[0].high_hz}));
  EXPECT_EQ(f.notice_texts().back(), "Noise 1 of " + std::to_string(expected.size()));
  ASSERT_TRUE(f.read().noise_hits);
  EXPECT_EQ(f.read().noise_hits->hits, expected);
}

TEST_F(FindNoise, EachJumpMovesOnFromTheSelectionAndWrapsAround) {
  struct Case {
    std::uint64_t start;
    bool band;
    std::uint64_t chosen;
    std::string notice;
  };
  // Without a band the first hit starting at or after the selection is taken, so 1000 picks the
  // hit at 1000 itself. With a band the selection counts as a hit already visited, so 1000 moves
  // on to 5000. From 9000 with a band nothing is left, and the choice wraps to 1000.
  const std::vector<Case> cases = {
      {0, false, 1000, "Noise 1 of 3"},     {1000, false, 1000, "Noise 1 of 3"},  // at a hit's start
      {1000, true, 5000, "Noise 2 of 3"},   // after a jump: the next one
      {5001, false, 9000, "Noise 3 of 3"},  {9000, true, 1000, "Noise 1 of 3"},  // past the last: the first
  };
  f.open(testing::file_tab(48000));
  for (const Case& c : cases) {
    document::ViewState view = document::plain_view(c.start, c.start);
    // The band matches none of the hits: its presence alone is what changes the choice.
    if (c.band) view.band = std::pair{1.0f, 2.0f};
    // A mask other than 0 is set so that the check below can see the jump clear it.
    view.channel_mask = 1;
    select(view);
    jump(kHits);
    EXPECT_EQ(shown().view.start, c.chosen) << c.start;
    EXPECT_EQ(shown().view.channel_mask, 0u) << c.start;
    EXPECT_EQ(f.notice_texts().back(), c.notice) << c.start;
  }
}

TEST_F(FindNoise, AJumpRevealsAHitOutsideTheView) {
  f.open(testing::file_tab(480000));
  f.update([](Editor& e, EditorContext&) {
    // The view shows 1000 pixels of 10 frames each, so frames 0 to 10000, and the hit at 300000
    // lies well outside.
    e.active()->view_start = 0;
    e.active()->frames_per_pixel = 10;
    e.active()->view_width = 1000;
  });
  jump({{300000, 300100, 1, 2}});
  // The hit is placed a tenth of the view's width from its left edge: 300000 less 1000 gives
  // 299000.
  EXPECT_DOUBLE_EQ(shown().view_start, 300000 - 0.1 * 10000);
}

TEST_F(FindNoise, AFileWithoutNoisesSaysSoEveryTimeWithoutAnalysingAgain) {
  f.open(testing::file_tab(48000));
  press();
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"No short noises stand out in this file."}));
  f.update([](Editor& e, EditorContext&) { e.noise_hits->hits = kHits; });  // what a new search would lose
  press();
  // Only the planted list can lead to frame 1000, so the second press used the stored hits even
  // though the first search had found none.
  EXPECT_EQ(shown().view.start, 1000u);
}

TEST_F(FindNoise, AnEditOrAnotherTabAtTheSameRevisionSearchesAgain) {
  f.open(testing::file_tab(48000));
  f.update([](Editor& e, EditorContext&) {
    // Stored hits belong to one tab at one revision. Planting them by hand gives the first tab a
    // result that the second must not pick up.
    e.noise_hits = NoiseHits{e.active()->id, e.active()->document_revision, kHits};
  });
  f.open(testing::file_tab(48000, "b.wav"));
  // With equal revisions, the tab's id is the only thing left that can tell the two files apart.
  ASSERT_EQ(shown().document_revision, f.read().noise_hits->revision);
  press();  // the other tab's hits are not this tab's
  EXPECT_EQ(f.notice_texts().back(), "No short noises stand out in this file.");
  // Planted again, now under the second tab's id, so that only the change of revision made by the
  // edit can cause the next search.
  f.update([](Editor& e, EditorContext&) { e.noise_hits->hits = kHits; });
  f.commit_edit();
  press();  // searched again for the edited file
  EXPECT_EQ(f.read().noise_hits->revision, shown().document_revision);
  EXPECT_NE(f.read().noise_hits->hits, kHits);
}

TEST_F(FindNoise, ASessionHasNoNoisesToFind) {
  f.open(testing::session_tab(1));
  press();
  EXPECT_TRUE(f.notices.shown.empty());
  EXPECT_FALSE(f.read().noise_hits);
}

// --- Spectral edits ----------------------------------------------------------------------------

TEST_F(FindNoise, ASpectralEditOnABusyTabNamesTheRunningJob) {
  f.open(testing::file_tab(48000));
  // Setting the label is enough to make the tab count as busy; no job has to run. The edit must
  // then be turned away without adding a step.
  f.update([](Editor& e, EditorContext&) { e.active()->job_label = "Make quieter"; });
  f.run([](Editor& e, EditorContext& cx) { e.apply_spectral_edit(SpectralEdit::Repair, cx); });
  EXPECT_EQ(f.notice_texts(), (std::vector<std::string>{"Working on Make quieter…"}));
  EXPECT_EQ(shown().history.steps.size(), 1u);
}

TEST_F(FindNoise, ASpectralEditWithoutARegionFailsAndFreesTheTab) {
  f.open(testing::file_tab(48000));
  // The tab has no band selected, so the edit has no region to work on. The label must be gone
  // afterwards, or the tab would go on refusing work as busy.
  f.run([](Editor& e, EditorContext& cx) { e.apply_spectral_edit(SpectralEdit::Remove, cx); });
  ASSERT_EQ(f.notices.shown.size(), 1u);
  EXPECT_TRUE(f.notices.shown[0].error);
  EXPECT_EQ(f.notices.shown[0].message, "draw an area in the spectrum first");
  EXPECT_FALSE(shown().job_label);
  EXPECT_EQ(shown().history.steps.size(), 1u);
}

TEST_F(FindNoise, ASpectralEditOfANoiseIsOneStepUnderItsLabel) {
  struct Case {
    SpectralEdit edit;
    std::string label;
  };
  // The last row passes a value by cast and expects it to be handled under the same label as Keep.
  const std::vector<Case> cases = {{SpectralEdit::Quieter, "Make quieter"},
                                   {SpectralEdit::Repair, "Repair"},
                                   {SpectralEdit::Remove, "Remove"},
                                   {SpectralEdit::Keep, "Keep only this"},
                                   {static_cast<SpectralEdit>(7), "Keep only this"}};
  for (const Case& c : cases) {
    f.open(clicky_file());
    // The selection runs from 48000 to 48200 and so covers the whole first click, which ends at
    // 48096, with a little hiss after it.
    select([] {
      document::ViewState view = document::plain_view(48000, 48200);
      view.band = std::pair{2000.0f, 20000.0f};
      return view;
    }());
    f.run([&](Editor& e, EditorContext& cx) { e.apply_spectral_edit(c.edit, cx); });
    // The opening state plus exactly one step for the edit.
    EXPECT_EQ(shown().history.steps.size(), 2u) << c.label;
    EXPECT_EQ(shown().history.current_step().label.text(), c.label);
    EXPECT_FALSE(shown().job_label) << c.label;
    // Closing the tab lets the next case begin with only its own freshly opened file.
    f.update([](Editor& e, EditorContext& cx) { e.close_tab(*e.active_tab, cx); });
  }
}

}  // namespace
}  // namespace sound_app::editor
