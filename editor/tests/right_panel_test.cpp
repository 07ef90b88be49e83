// The right panel's frame: which tabs it offers for the mode and the document, the fallback of a
// tab that is gone, the strip's positions, and the tour anchor that guides point at.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "editor/tests/panel_fixture.h"
#include "widgets/components/tour/tour.h"

namespace sound_app::editor {
namespace {

using namespace testing;

// Opens a file or a session in the panel and compares the page number the editor stores with the
// tabs that are drawn. The first test goes through a table of mode, document and requested page
// with a new fixture for each row, so no page carries over from the row before. The others start
// from one document and click the strip, measure the layout, turn the wheel or start a tour, then
// read the page number or the frame again.
TEST(RightPanelTest, TheTabsFollowModeAndDocumentAndAGoneTabFallsBackToFixes) {
  struct Case {
    bool advanced;
    bool session;
    std::uint8_t page;
    std::string fourth;  // empty: three tabs
    std::uint8_t stored;
  };
  const std::vector<Case> cases = {
      {false, false, kMarkersPage, "", kMarkersPage}, {false, false, kAnalysisPage, "", kFixesPage},
      {false, true, kMixerPage, "", kFixesPage},      {true, false, kAnalysisPage, "Analysis", kAnalysisPage},
      {true, false, kMixerPage, "Analysis", kFixesPage}, {true, true, kMixerPage, "Mixer", kMixerPage},
      {true, true, kAnalysisPage, "Mixer", kFixesPage}, {true, true, 9, "Mixer", kFixesPage},
  };
  for (const Case& c : cases) {
    PanelFixture p;
    p.set_advanced(c.advanced);
    p.open(c.session ? session_tab() : file_tab(10));
    p.show_right(c.page);
    EXPECT_EQ(p.f.read().right_panel_page, c.stored) << int(c.page);
    const std::string strip = p.f.h.text("right-tabs");
    for (const char* label : {"Fixes", "Effects", "Markers"}) EXPECT_NE(strip.find(label), std::string::npos) << strip;
    EXPECT_EQ(strip.find("Analysis") != std::string::npos, c.fourth == "Analysis") << strip;
    EXPECT_EQ(strip.find("Mixer") != std::string::npos, c.fourth == "Mixer") << strip;
    const ui::FrameNode* selected = p.find_within("right-tabs", std::to_string(c.stored == kMixerPage ? 3 : c.stored));
    ASSERT_NE(selected, nullptr);
    ASSERT_TRUE(selected->element->interactivity && selected->element->interactivity->accessibility);
    EXPECT_TRUE(selected->element->interactivity->accessibility->selected);
  }
}

TEST(RightPanelTest, TheStripMapsPositionsThroughTheListItShowed) {
  PanelFixture p;
  p.set_advanced(true);
  p.open(session_tab());
  // The strip reports a position, which has to be looked up in the tabs on show. In an advanced
  // session position 3 is the mixer; for a file the same position would be the analysis.
  p.click_within("right-tabs", "3");
  EXPECT_EQ(p.f.read().right_panel_page, kMixerPage);
  p.click_within("right-tabs", "2");
  EXPECT_EQ(p.f.read().right_panel_page, kMarkersPage);
}

TEST(RightPanelTest, ThePanelIs336PxAndItsPageScrolls) {
  PanelFixture p;
  p.open(file_tab(10));
  EXPECT_EQ(p.f.h.bounds("panel").size.width, 336);
  // The panel begins exactly where the area ends, with neither a gap nor an overlap.
  EXPECT_EQ(p.f.h.bounds("area").origin.x + p.f.h.bounds("area").size.width, p.f.h.bounds("panel").origin.x);
  EXPECT_TRUE(p.shown("right-tabs"));
  EXPECT_EQ(p.f.h.style("right-scroll")->box.overflow_y, ui::Overflow::Scroll);
}

TEST(RightPanelTest, TheWheelScrollsALongPage) {
  PanelFixture p;
  std::vector<session::Marker> markers;
  // Sixty markers make the page taller than its view; a page that fits would have nothing to
  // scroll.
  for (int i = 0; i < 60; ++i) markers.push_back({fmt::format("Marker {}", i), static_cast<std::uint64_t>(i) * 480, 0, ""});
  p.open(edited_session(session_tab(), [&](session::Session& s) {
    for (const session::Marker& marker : markers) s.markers.push_back(marker);
  }));
  p.show_right(kMarkersPage);
  const float top = p.f.h.bounds("marker-0").origin.y;
  ui::test::scroll(p.f.h, ui::test::centre(p.f.h, "right-scroll"), {ui::ScrollDelta::Unit::Lines, {0, -3}});
  // Three lines down move the content up, so the first marker's top gets a smaller y.
  EXPECT_LT(p.f.h.bounds("marker-0").origin.y, top);
}

TEST(RightPanelTest, AGuideStepOnThePanelShowsItsCard) {
  PanelFixture p;
  p.open(file_tab(10));
  p.f.update([&](Editor& e, EditorContext& cx) {
    // The editor needs a tour and a redraw with it before a step is started, so the card has
    // somewhere to appear.
    e.tour = cx.app().new_entity<ui::components::tour::Tour>();
    cx.notify();
  });
  p.f.settle();
  const ui::Entity<ui::components::tour::Tour> tour = p.f.read().tour;
  // `start` wants the window as well as the entity's context, so the tour is updated from inside a
  // window update. The result of that update is not needed.
  static_cast<void>(p.f.h.app().update_window(p.f.h.window().handle(), [&](ui::Window& w, ui::App& app) {
    tour.update(app, [&](ui::components::tour::Tour& t, ui::Context<ui::components::tour::Tour>& c) {
      // The step points at the element id "panel", the same one the layout test measures.
      t.start({{"panel", "The panel", "Fixes live here."}}, w, c);
    });
  }));
  p.f.settle();
  ASSERT_TRUE(p.shown("coach"));
  EXPECT_EQ(p.f.h.text("tour-title"), "The panel");
}

}  // namespace
}  // namespace sound_app::editor
