// What a processing job's result does to its tab: the view it recorded held within the new
// length, the busy label gone, and the continuation told.

#include <gtest/gtest.h>

#include <vector>

#include "editor/play/editor_play.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

TEST(JobResults, TheRecordedSelectionIsHeldWithinTheNewLength) {
  struct Case {
    std::uint64_t start, end;
    std::uint64_t kept_start, kept_end;
  };
  const std::vector<Case> cases = {
      {100, 200, 100, 200},
      {100, 3000, 100, 2400},   // the end past the new length
      {3000, 4000, 2400, 2400},  // both past it: empty at the end
      {300, 100, 300, 300},      // an end before the start
  };
  for (const Case& c : cases) {
    EditorFixture fx;
    fx.open(testing::file_tab(4800));
    const std::uint32_t id = fx.tab(0).id;
    std::vector<play::JobOutcome> told;
    fx.run([&](Editor& e, EditorContext& cx) {
      const PlayCall call(e, cx);
      e.tabs[0].job_label = "Speed";
      play::JobResult shorter{std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, 1, 2400)),
                              std::make_shared<const std::vector<session::Marker>>(),
                              document::plain_view(c.start, c.end)};
      e.play_links->finish_handlers.rack_applied(
          std::move(shorter), {id, e.tabs[0].document_revision, "Speed",
                               [&told](const play::JobOutcome& outcome) { told.push_back(outcome); }});
    });
    EXPECT_EQ(fx.tab(0).view.start, c.kept_start) << c.start << ".." << c.end;
    EXPECT_EQ(fx.tab(0).view.end, c.kept_end) << c.start << ".." << c.end;
    EXPECT_EQ(fx.tab(0).history.current_step().label.text(), "Speed");
    EXPECT_FALSE(fx.tab(0).job_label);
    EXPECT_EQ(told, (std::vector<play::JobOutcome>{true}));
  }
}

TEST(JobResults, AFailedRepairShowsItsProcessingsMessageOnce) {
  EditorFixture fx;
  fx.open(testing::file_tab(4800));
  const std::uint32_t id = fx.tab(0).id;
  std::vector<play::JobOutcome> told;
  fx.run([&](Editor& e, EditorContext& cx) {
    const PlayCall call(e, cx);
    e.tabs[0].job_label = "Fix my recording";
    // The editor's repair step carries the processing's whole message as the error's text.
    e.play_links->finish_handlers.repair_suggested(
        std::unexpected(base::AudioError::invalid_request("invalid request: stretch out of range")),
        {id, e.tabs[0].document_revision, "Fix my recording",
         [&told](const play::JobOutcome& outcome) { told.push_back(outcome); }});
  });
  EXPECT_EQ(fx.notices.shown, (std::vector<Toast>{{"invalid request: stretch out of range", true}}));
  EXPECT_EQ(told, (std::vector<play::JobOutcome>{std::unexpected(std::string("invalid request: stretch out of range"))}));
  EXPECT_FALSE(fx.tab(0).job_label);
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
}

}  // namespace
}  // namespace sound_app::editor
