/*
 * Drives an editor through its scrolling, wave summaries, media checks and effect jobs, and checks
 * the state and notices they leave. The tests act on the editor inside run or update and then read
 * the tabs, the view caches and the recorded notices. They count on run to let background work
 * finish, while after update the work stays pending until settle, which leaves room to edit the
 * file or close the tab in between. Tabs are reached by index, but their view caches by tab id,
 * which starts at 1.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/export/export_to_file.h"
#include "base/testing/temp_folder.h"
#include "editor/editor_tasks.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;
using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// A file whose samples are not all zero, so that effects change it.
DocumentTab ramp_tab(std::size_t frames) {
  DocumentTab tab = file_tab(frames);
  auto& file = std::get<document::SoundFile>(tab.history.steps[0].document.body);
  // Works on a copy and swaps it in below, so the buffer that file_tab made is left as it was.
  auto audio = std::make_shared<dsp::AudioBuffer>(*file.audio);
  // The ramp repeats every 100 frames, so frame 250 holds 0.5. Channel 0 alone is written.
  for (std::size_t i = 0; i < frames; ++i) audio->channels[0][i] = static_cast<float>(i % 100) / 100.0f;
  file.audio = std::move(audio);
  return tab;
}

// A rack step with no values of its own, normalized before use. With on = false the step stays in
// the list but is switched off, which the noise profile test needs.
dsp::RackItem item(dsp::RackEffectId fx, bool on = true) {
  dsp::RackItem made{fx, {}, on};
  made.normalize();
  return made;
}

// A tab whose first fit is done, at 256 frames per pixel; the window's wave area, which sets
// the view width on every frame, leaves the zoom alone.
DocumentTab fitted(DocumentTab tab) {
  tab.view_fitted = true;
  return tab;
}

TEST(TabCachesTest, DraggingNearAnEdgeScrollsByFourPercentOfTheView) {
  struct Case {
    float x;
    double start_before;
    double start_after;
  };
  // 800 px at 256 frames per pixel: a span of 204800 frames, a step of 8192.
  const std::vector<Case> cases = {
      {792.0f, 100000, 100000}, {792.1f, 100000, 108192}, {8.0f, 100000, 100000},
      {7.9f, 100000, 91808},    {0.0f, 1000, 0},         {799.0f, 9'899'000, 9'897'600},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(fitted(file_tab(10'000'000)));
    fx.run([&](Editor& e, EditorContext& cx) {
      // The width is set in the same call as the scroll, because the next frame sets it from the
      // window again.
      e.active()->view_width = 800;
      e.active()->view_start = c.start_before;
      e.autoscroll_near_edge(c.x, cx);
    });
    EXPECT_DOUBLE_EQ(fx.tab(0).view_start, c.start_after) << c.x << " " << c.start_before;
  }
}

// The 800 pixels stand for the whole document, and the frame under x goes to the middle of the
// view. At x = 400 that is frame 5,000,000 less half the span of 204,800, so the view starts at
// 4,897,600. A start below zero becomes 0, as for 50,000 - 102,400 in the last row.
TEST(TabCachesTest, TheOverviewCentresTheViewWithinTheDocument) {
  struct Case {
    std::size_t frames;
    float x;
    double start;
  };
  const std::vector<Case> cases = {
      {10'000'000, 0.0f, 0.0},               // the left end
      {10'000'000, 800.0f, 9'897'600.0},     // the right end: half a view before the end
      {10'000'000, 400.0f, 4'897'600.0},     // the middle, centred
      {50'000, 800.0f, 0.0},                 // shorter than half a view
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(fitted(file_tab(c.frames)));
    fx.run([&](Editor& e, EditorContext& cx) {
      e.active()->view_width = 800;
      e.scroll_to_overview_point(c.x, cx);
    });
    EXPECT_DOUBLE_EQ(fx.tab(0).view_start, c.start) << c.frames << " " << c.x;
  }
  // With no tab open there is no active tab to scroll, and both calls must simply return.
  EditorFixture none;
  none.run([](Editor& e, EditorContext& cx) {
    e.scroll_to_overview_point(10.0f, cx);
    e.autoscroll_near_edge(0.0f, cx);
  });
  EXPECT_TRUE(none.read().tabs.empty());
}

TEST(TabCachesTest, SummariesAreBuiltOnlyForANewSampleBuffer) {
  EditorFixture fx;
  fx.open(ramp_tab(1000));
  EXPECT_EQ(fx.summaries.builds, 1);
  // A new selection leaves the samples alone, so the summary is kept.
  fx.run([](Editor& e, EditorContext& cx) { e.set_selection(document::plain_view(1, 5), cx); });
  EXPECT_EQ(fx.summaries.builds, 1);
  fx.commit_edit();
  fx.settle();
  EXPECT_EQ(fx.summaries.builds, 2);
  // Undo returns to the first buffer, yet its summary is built afresh: the earlier one was not
  // kept when the edit replaced it.
  fx.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  EXPECT_EQ(fx.summaries.builds, 3);
  EXPECT_NE(fx.read().view_caches.at(1).wave_summary, nullptr);
  EXPECT_FALSE(fx.tab(0).summary_running);
}

TEST(TabCachesTest, AMissingMediumIsNoticedOnceAndNotLoadedAgain) {
  EditorFixture fx;
  DocumentTab tab = session_tab();
  session::MediaRef gone;
  gone.id = 50;
  gone.path = "/nowhere/voice.wav";
  // The medium is listed in the session although no clip uses it, and that is enough for the check
  // to report it.
  std::get<session::Session>(tab.history.steps[0].document.body).media.push_back(gone);
  fx.open(std::move(tab));
  EXPECT_EQ(fx.tab(0).missing_media, std::vector<std::uint64_t>{50});
  EXPECT_EQ(fx.notices.shown,
            (std::vector<Toast>{{"Some audio files were not found. Click the warning below to find them.", true}}));
  // Runs the check a second time on the same missing medium. The notice must not be repeated, and
  // no load may be left running.
  fx.run([](Editor& e, EditorContext& cx) { e.document_changed(cx); });
  EXPECT_EQ(fx.notices.shown.size(), 1u);
  EXPECT_FALSE(fx.tab(0).media_loading);
}

TEST(TabCachesTest, ABusyCacheDefersTheCheckUntilItIsFree) {
  // Declared before the fixture, so the folder and its file outlast the editor that reads them.
  base::testing::TempFolder folder;
  const std::filesystem::path voice = folder / "voice.wav";
  // A real file is needed here, because the medium has to be found on disk and decoded for the
  // test to end as it should.
  ASSERT_TRUE(audio::export_to_file(dsp::AudioBuffer::silent(48000, 1, 100),
                                    audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int16}}, {}, {}, voice));
  DocumentTab tab = session_tab();
  auto media = session::MediaRef::for_file(9, voice, std::nullopt);
  ASSERT_TRUE(media);
  std::get<session::Session>(tab.history.steps[0].document.body).media.push_back(*media);
  EditorFixture fx;
  // Takes the cache from the tab before the tab is moved into the editor, so it is already held
  // when opening first checks the media.
  testing::CacheHeldElsewhere render(tab.media_cache);
  fx.open(std::move(tab));  // returns although the cache is held
  EXPECT_FALSE(fx.tab(0).media_loading);
  EXPECT_EQ(fx.read().cache_retry_pending.size(), 1u);
  // The retry comes due while the cache is still held. It must start no load and must arm itself
  // again, or the release below would go unnoticed.
  fx.h.advance(std::chrono::milliseconds(100));
  EXPECT_FALSE(fx.tab(0).media_loading);
  render.release();
  fx.h.advance(std::chrono::milliseconds(100));
  fx.settle();  // the harness stops before work that a timer posted
  EXPECT_TRUE(fx.tab(0).missing_media.empty());
  EXPECT_TRUE(fx.read().cache_retry_pending.empty());
  // The decoded samples are stored under the medium's own id, 9.
  EXPECT_TRUE(fx.tab(0).media_cache->lock()->decoded.contains(9));
  EXPECT_EQ(fx.summaries.builds, 1);  // the medium's summary follows its loading
}

TEST(TabCachesTest, AJobRunsOnTheSelectionAndCommitsUnderItsLabel) {
  struct Case {
    document::ViewState view;
    std::string notice;
  };
  // Start and end both at 300 make an empty selection, which widens the job to the whole file and
  // changes the notice.
  const std::vector<Case> cases = {
      {document::plain_view(100, 200), "Applied to the selection."},
      {document::plain_view(300, 300), "No selection: applied to the whole file."},
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(ramp_tab(1000));
    fx.run([&](Editor& e, EditorContext& cx) {
      e.set_selection(c.view, cx);
      e.start_tab_job("Invert", {item(dsp::RackEffectId::Invert)}, cx);
    });
    EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{{c.notice, false}}));
    // One step from opening the file and one from the job. The job's label names the new step and
    // is then cleared from the tab, which frees it for the next job.
    ASSERT_EQ(fx.tab(0).history.steps.size(), 2u);
    EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Invert");
    EXPECT_FALSE(fx.tab(0).job_label);
  }
}

// Inverting silence changes nothing: no step, so nothing claims the job was applied.
TEST(TabCachesTest, AJobThatChangesNothingRecordsNoStepAndSaysNothing) {
  // Both ranges are tried because each has its own success notice, and neither may appear. The
  // tab's job label must be cleared even though no step was recorded.
  for (const document::ViewState& view : {document::plain_view(100, 200), document::plain_view(300, 300)}) {
    EditorFixture fx;
    fx.open(file_tab(1000));
    fx.run([&](Editor& e, EditorContext& cx) {
      e.set_selection(view, cx);
      e.start_tab_job("Invert", {item(dsp::RackEffectId::Invert)}, cx);
    });
    EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
    EXPECT_FALSE(fx.tab(0).job_label);
    EXPECT_TRUE(fx.notices.shown.empty()) << view.start;
  }
}

TEST(TabCachesTest, AJobIsRefusedWhileAnotherRunsOrWithoutANoiseProfile) {
  EditorFixture fx;
  fx.open(ramp_tab(1000));
  // Both jobs start within one call, so the second finds the first still running. Its refusal is
  // therefore the first notice, and the notice of the finished Invert comes second.
  fx.run([](Editor& e, EditorContext& cx) {
    e.start_tab_job("Invert", {item(dsp::RackEffectId::Invert)}, cx);
    e.start_tab_job("Reverse", {item(dsp::RackEffectId::Reverse)}, cx);
  });
  ASSERT_EQ(fx.notices.shown.size(), 2u);
  EXPECT_EQ(fx.notices.shown[0], (Toast{"Working on Invert…", false}));
  EXPECT_EQ(fx.tab(0).history.steps.size(), 2u);

  const std::string learn = "Learn the noise first: select a moment with only noise and click Learn noise.";
  // The missing noise profile is reported even with no tab open, so that check comes before the
  // one for a tab.
  EditorFixture no_tab;
  no_tab.run([](Editor& e, EditorContext& cx) {
    e.start_tab_job("Clean", {item(dsp::RackEffectId::Invert), item(dsp::RackEffectId::NoiseReduction)}, cx);
  });
  EXPECT_EQ(no_tab.notices.shown, (std::vector<Toast>{{learn, false}}));
  // A noise reduction step that is switched off needs no profile, and the job runs with the rest
  // of the rack.
  EditorFixture disabled;
  disabled.open(ramp_tab(1000));
  disabled.run([](Editor& e, EditorContext& cx) {
    e.start_tab_job("Clean", {item(dsp::RackEffectId::Invert), item(dsp::RackEffectId::NoiseReduction, false)}, cx);
  });
  EXPECT_EQ(disabled.tab(0).history.steps.size(), 2u);
  // A session takes no such job: nothing starts and nothing is said.
  EditorFixture session;
  session.open(session_tab());
  session.run([](Editor& e, EditorContext& cx) { e.start_tab_job("Invert", {item(dsp::RackEffectId::Invert)}, cx); });
  EXPECT_TRUE(session.notices.shown.empty());
  EXPECT_FALSE(session.tab(0).job_label);
}

TEST(TabCachesTest, AJobForAChangedFileAppliesNothing) {
  EditorFixture fx;
  fx.open(ramp_tab(1000));
  // Starts the job with update, so that its result is still outstanding when the edit below
  // replaces the samples it was computed from.
  fx.update([](Editor& e, EditorContext& cx) { e.start_tab_job("Invert", {item(dsp::RackEffectId::Invert)}, cx); });
  fx.commit_edit();
  fx.settle();
  EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{{"The file changed while this was working; nothing was applied.", true}}));
  EXPECT_EQ(fx.tab(0).history.steps.size(), 2u);  // the edit only
  EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Edit");
}

TEST(TabCachesTest, AResultForAClosedTabIsDropped) {
  EditorFixture fx;
  fx.open(ramp_tab(1000));
  fx.open(ramp_tab(1000));
  fx.update([](Editor& e, EditorContext& cx) {
    // The job belongs to the second tab, which is active, at index 1 and with id 2. It is closed
    // before the result can arrive.
    e.start_tab_job("Invert", {item(dsp::RackEffectId::Invert)}, cx);
    e.close_tab(1, cx);
  });
  fx.settle();
  EXPECT_TRUE(fx.notices.shown.empty());
  ASSERT_EQ(fx.read().tabs.size(), 1u);
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
  // A late result must not bring back a cache entry for the closed tab's id.
  EXPECT_FALSE(fx.read().view_caches.contains(2));
}

TEST(TabCachesTest, LanesAndGuidePreparations) {
  EditorFixture fx;
  fx.open(session_tab());
  fx.run([](Editor& e, EditorContext& cx) { e.show_automation_lane(1, document::AutomationLane::pan(), cx); });
  EXPECT_EQ(fx.tab(0).automation_lanes.at(1), document::AutomationLane::pan());
  // Passing no lane removes the track's entry from the map instead of storing an empty one.
  fx.run([](Editor& e, EditorContext& cx) { e.show_automation_lane(1, std::nullopt, cx); });
  EXPECT_TRUE(fx.tab(0).automation_lanes.empty());

  // The right panel's page and the left panel's tab are separate choices, so setting one must
  // leave the other in place.
  fx.run([](Editor& e, EditorContext& cx) {
    e.show_markers_page();
    e.show_effects_tab();
    e.refresh_active_tab(cx);
  });
  EXPECT_EQ(fx.read().right_panel_page, kMarkersPage);
  EXPECT_EQ(fx.read().left_panel_tab, kEffectsTab);
  fx.run([](Editor& e, EditorContext&) { e.show_fixes_page(); });
  EXPECT_EQ(fx.read().right_panel_page, kFixesPage);
}

}  // namespace
}  // namespace sound_app::editor
