// The window's small controls and callbacks: the document tab strip, the fix comparison after
// later edits, and a guide's hint with its tour card.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "ui/test/input.h"
#include "widgets/tests/nodes.h"
#include "widgets/components/tour/tour.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// A file whose history holds one step per label after "Opened", the step `current` current.
document::DocumentTab with_steps(const std::vector<std::string>& labels, std::size_t current) {
  document::DocumentTab tab = testing::file_tab(480);
  for (const std::string& label : labels) {
    document::Document next = tab.document();
    auto& file = std::get<document::SoundFile>(next.body);
    auto audio = std::make_shared<dsp::AudioBuffer>(*file.audio);
    audio->channels[0][0] += 0.25f;
    file.audio = std::move(audio);
    EXPECT_TRUE(tab.commit_named(std::move(next), label, tab.view, {}).has_value());
  }
  tab.history.current = current;
  return tab;
}

TEST(ViewControls, TheTabStripSelectsAndClosesACleanTabWithoutAQuestion) {
  EditorFixture fx;
  fx.open(testing::file_tab(100, "a.wav"));
  fx.open(testing::file_tab(100, "b.wav"));
  ui::test::click(fx.h, "doc-tabs-doc-0");
  EXPECT_EQ(fx.read().active_tab, 0u);
  ui::test::mouse_move(fx.h, ui::test::centre(fx.h, "doc-tabs-doc-1"));
  const ui::Point close = ui::test::middle(ui::test::bounds_in(fx.h, "doc-tabs-doc-1", "close"));
  ui::test::mouse_down(fx.h, close);
  ui::test::mouse_up(fx.h, close);
  fx.settle();
  ASSERT_EQ(fx.read().tabs.size(), 1u);
  EXPECT_EQ(fx.tab(0).name, "a.wav");
  EXPECT_TRUE(fx.panels->prompts.empty());
}

TEST(ViewControls, AnEditAfterTheFixLeavesTheComparisonAlone) {
  EditorFixture fx;
  fx.open(with_steps({"Fix my recording", "Edit"}, 2));
  for (const std::size_t picked : {0u, 1u}) {
    fx.run([picked](Editor& e, EditorContext& cx) { e.switch_fix_compare(picked, cx); });
    EXPECT_EQ(fx.tab(0).history.current, 2u) << picked;
  }
}

TEST(ViewControls, AGuidesHintShowsThePanelsPreparesAndStartsOneTourStep) {
  EditorFixture fx;
  fx.open(testing::file_tab(100));
  fx.update([](Editor& e, EditorContext& cx) { e.tour = cx.app().new_entity<ui::components::tour::Tour>(); });
  int prepared = 0;
  GuideHint hint{[&](Editor& e, EditorContext&) {
                   ++prepared;
                   e.show_markers_page();
                 },
                 "markers-add", [] { return std::pair<std::string, std::string>{"Markers", "Add one here."}; }};
  // Read before the next frame: a card whose anchor is not drawn ends its tour there.
  fx.update([&](Editor& e, EditorContext& cx) { e.show_guide_step(std::move(hint), cx); });
  EXPECT_TRUE(fx.read().show_panels) << "the hint's anchor may lie in a panel";
  EXPECT_EQ(prepared, 1);
  EXPECT_EQ(fx.read().right_panel_page, kMarkersPage);
  const ui::components::tour::Tour& tour = fx.read().tour.read(fx.h.app());
  EXPECT_EQ(tour.current(), 0u);
  EXPECT_EQ(tour.steps(), (std::vector<ui::components::tour::TourStep>{{"markers-add", "Markers", "Add one here."}}));
}

}  // namespace
}  // namespace sound_app::editor
