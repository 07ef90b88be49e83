// Background measurements come back in the order they finish, not the order they started: each
// lands in the tab it was made for, found by its id, and a tab closed meanwhile takes nothing.

#include <gtest/gtest.h>

#include <future>
#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// The spectrum of a measurement stands for the length it measured; the measurement of
// `held_length` frames waits until it is let go.
class HeldMeasurement {
 public:
  HeldMeasurement(EditorFixture& f, std::size_t held_length) : f_(f) {
    f.update([&](Editor& e, EditorContext&) {
      e.services.spectrum = [held_length, go = go_.get_future().share()](const dsp::ChannelList& channels, std::size_t) {
        if (channels[0].size() == held_length) go.wait();
        return std::expected<std::vector<float>, base::AudioError>(std::vector<float>{float(channels[0].size())});
      };
    });
  }
  ~HeldMeasurement() { let_go(); }

  // Measures the whole of each tab, in the order given.
  void measure(const std::vector<std::size_t>& tabs) {
    f_.update([&](Editor& e, EditorContext& cx) {
      for (const std::size_t tab : tabs) {
        e.active_tab = tab;
        e.analyze(true, cx);
      }
    });
  }
  // Runs the main queue until the tab's measurement has come back, the held one still running.
  void wait_for(std::uint32_t tab_id) {
    while (!finished(tab_id)) {
      f_.h.app().wait_for_posts();
      f_.h.app().run_posted();
    }
  }
  void let_go() {
    if (!released_) go_.set_value();
    released_ = true;
  }

 private:
  bool finished(std::uint32_t tab_id) {
    return f_.update([&](Editor& e, EditorContext&) {
      const document::DocumentTab* tab = e.find_tab(tab_id);
      return tab && tab->analysis.has_value();
    });
  }

  EditorFixture& f_;
  std::promise<void> go_;
  bool released_ = false;
};

std::vector<float> spectrum_of(EditorFixture& f, std::size_t tab) {
  const auto& analysis = f.tab(tab).analysis;
  return analysis ? analysis->spectrum : std::vector<float>{};
}

TEST(AnalysisOrderTest, TwoAnalysesFinishingInReverseOrderEachLandInTheirOwnTab) {
  EditorFixture f;
  f.open(testing::file_tab(1000, "first.wav"));
  f.open(testing::file_tab(2000, "second.wav"));
  HeldMeasurement held(f, 1000);
  held.measure({0, 1});
  held.wait_for(f.tab(1).id);
  EXPECT_EQ(spectrum_of(f, 1), std::vector<float>{2000});
  EXPECT_TRUE(f.tab(0).analysis_running);
  EXPECT_FALSE(f.tab(0).analysis.has_value());

  held.let_go();
  f.settle();
  EXPECT_EQ(spectrum_of(f, 0), std::vector<float>{1000});
  EXPECT_EQ(spectrum_of(f, 1), std::vector<float>{2000});
  EXPECT_EQ(f.tab(0).analysis->end, 1000u);
  EXPECT_EQ(f.tab(1).analysis->end, 2000u);
  EXPECT_FALSE(f.tab(0).analysis_running);
  EXPECT_FALSE(f.tab(1).analysis_running);
}

TEST(AnalysisOrderTest, ATabClosedMidAnalysisTakesNothingAndTheOthersStayAsTheyWere) {
  EditorFixture f;
  f.open(testing::file_tab(1000, "closed.wav"));
  f.open(testing::file_tab(2000, "kept.wav"));
  HeldMeasurement held(f, 1000);
  held.measure({0});
  f.update([](Editor& e, EditorContext& cx) { e.close_tab(0, cx); });
  held.let_go();
  f.settle();
  ASSERT_EQ(f.read().tabs.size(), 1u);
  EXPECT_EQ(f.tab(0).name, "kept.wav");
  EXPECT_FALSE(f.tab(0).analysis.has_value());
  EXPECT_FALSE(f.tab(0).analysis_running);
  EXPECT_TRUE(f.notices.shown.empty());
}

}  // namespace
}  // namespace sound_app::editor
