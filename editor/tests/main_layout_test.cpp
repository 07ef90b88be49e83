// The body of an open document: the document tabs, the side panels, the top bar, the document
// area with its input strip and guide card, and the live input strip's painting.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "editor/tests/editor_doubles.h"
#include "editor/tests/recording_painter.h"
#include "editor/window/input_strip.h"
#include "ui/test/input.h"
#include "widgets/components/tour/tour_anchors.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

// Drives a whole editor through EditorFixture and checks which elements exist and where they lie.
// Tests change the editor inside f.run, call cx.notify() after writing its fields directly, and
// then look elements up by id; a null result means that the part is not in the tree. The
// InputStripTest cases at the end skip the window and call draw_input_strip with a
// RecordingPainter, so they check the list of fills and depend on its order: background, centre
// line, then bars.
TEST(MainLayoutTest, DocumentTabsShowFromTheSecondDocumentWithTheirUnsavedMarks) {
  EditorFixture f;
  f.open(file_tab(480, "one.wav"));
  // A single document gets no tab row at all, so this must be checked before the second one is
  // opened.
  EXPECT_EQ(f.h.find("doc-tabs"), nullptr);
  f.open(file_tab(480, "two.wav", /*dirty=*/true));
  ASSERT_NE(f.h.find("doc-tabs"), nullptr);
  EXPECT_EQ(f.h.text("doc-tabs-doc-0"), "one.wav");
  EXPECT_EQ(f.h.text("doc-tabs-doc-1"), "two.wav");
  EXPECT_EQ(f.h.find("doc-tabs-doc-2"), nullptr);
  EXPECT_EQ(f.h.bounds("doc-tabs").size.height, 36);

  ui::test::click(f.h, "doc-tabs-doc-0");
  f.settle();
  EXPECT_EQ(f.read().active_tab, 0u);
  // The window title has to follow the switch as well as the active index.
  EXPECT_EQ(f.h.window().title(), "one.wav");
}

TEST(MainLayoutTest, TheUnsavedMarkFollowsTheSavedStep) {
  EditorFixture f;
  f.open(file_tab(480, "saved.wav"));
  f.open(file_tab(480, "new.wav", /*dirty=*/true));
  EXPECT_EQ(f.h.find("doc-tabs-doc-0.dot"), nullptr);
  EXPECT_NE(f.h.find("doc-tabs-doc-1.dot"), nullptr);
  // The edit below goes to the active document, so the saved one is brought to the front first.
  ui::test::click(f.h, "doc-tabs-doc-0");
  f.settle();
  f.commit_edit();
  f.settle();
  EXPECT_NE(f.h.find("doc-tabs-doc-0.dot"), nullptr);
  // Passing true undoes. Going back to the saved step clears the mark, so it depends on where the
  // history stands and not on whether an edit was ever made.
  f.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  EXPECT_EQ(f.h.find("doc-tabs-doc-0.dot"), nullptr);
}

TEST(MainLayoutTest, PanelsShowWhileShowPanelsAndTheCentreTakesTheRest) {
  EditorFixture f;
  f.open(file_tab(480));
  f.run([](Editor& e, EditorContext& cx) {
    e.show_panels = true;
    cx.notify();
  });
  EXPECT_EQ(f.h.bounds("left-panel").size.width, 248);
  EXPECT_EQ(f.h.bounds("panel").size.width, 336);
  // With both panels open the centre gets 1440 - 248 - 336 = 856 px; once they are gone it takes
  // the full 1440.
  EXPECT_EQ(f.h.bounds("centre").size.width, 1440 - 248 - 336);
  f.run([](Editor& e, EditorContext& cx) {
    e.show_panels = false;
    cx.notify();
  });
  EXPECT_EQ(f.h.find("left-panel"), nullptr);
  EXPECT_EQ(f.h.find("panel"), nullptr);
  EXPECT_EQ(f.h.bounds("centre").size.width, 1440);
}

TEST(MainLayoutTest, TheTopBarHoldsTheToolsTheSummaryAndTheZoomButtons) {
  EditorFixture f;
  // 48000 * 187 frames at 48000 frames a second last 187 s, which the summary shows as 3:07.
  f.open(file_tab(48000 * 187, "a.wav", false, std::nullopt, 48000));
  const ui::Bounds bar = f.h.bounds("top-bar");
  EXPECT_EQ(bar.size.height, 44);
  EXPECT_EQ(f.h.text("file-info"), "Mono, 48 kHz, 3:07");
  std::optional<float> previous;
  for (const char* id : {"zoom-out", "zoom-in", "zoom-selection", "zoom-all"}) {
    const ui::Bounds button = f.h.bounds(id);
    // A button squeezed to no width could still pass the position checks, so its width is asserted
    // first.
    ASSERT_GT(button.size.width, 0) << id;
    EXPECT_GE(button.top(), bar.top()) << id;
    EXPECT_LE(button.bottom(), bar.bottom()) << id;
    // Each left edge must lie beyond the one before, which fixes the order of the buttons without
    // fixing their spacing.
    if (previous) {
      EXPECT_GT(button.left(), *previous) << id;
    }
    previous = button.left();
  }
  EXPECT_NE(f.h.find("spectrum"), nullptr);
  EXPECT_NE(f.h.find("fix-recording"), nullptr);
}

TEST(MainLayoutTest, TheAreaShowsTheViewOfTheDocumentKind) {
  EditorFixture f;
  f.open(session_tab());
  EXPECT_NE(f.h.find("mix"), nullptr);
  EXPECT_EQ(f.h.find("wave"), nullptr);
  f.open(file_tab(480));
  EXPECT_NE(f.h.find("wave"), nullptr);
  EXPECT_EQ(f.h.find("mix"), nullptr);
}

TEST(MainLayoutTest, AnInvalidActiveIndexShowsTheWaveAreaAndEmptyBars) {
  EditorFixture f;
  f.open(session_tab());
  f.run([](Editor& e, EditorContext& cx) {
    // One document is open, so its only valid index is 0 and 7 points past the end.
    e.active_tab = 7;
    e.show_panels = true;
    cx.notify();
  });
  // The wave area's empty container, not the session's area.
  EXPECT_NE(f.h.find("area"), nullptr);
  EXPECT_EQ(f.h.find("mix"), nullptr);
  // These bars describe the active document and vanish without one. The transport and the left
  // panel, checked next, remain.
  for (const char* id : {"top-bar", "status-bar", "context-items"}) EXPECT_EQ(f.h.find(id), nullptr) << id;
  EXPECT_NE(f.h.find("transport"), nullptr);
  EXPECT_NE(f.h.find("left-panel"), nullptr);
}

TEST(MainLayoutTest, TheInputStripCoversTheAreaOnlyForATakeIntoANewFile) {
  struct Case {
    std::optional<play::TakeTarget> target;
    bool strip;
  };
  // A take by itself is not enough to bring up the strip; its target decides. Recording into a
  // session leaves the area visible.
  const std::vector<Case> cases = {{std::nullopt, false},
                                   {play::TakeTarget::NewDocument, true},
                                   {play::TakeTarget::SessionTrack, false},
                                   {play::TakeTarget::PunchedTrack, false}};
  for (const Case& c : cases) {
    EditorFixture f;
    f.open(file_tab(480));
    f.run([&](Editor& e, EditorContext& cx) {
      if (c.target) {
        e.play.take.emplace();
        e.play.take->target = *c.target;
      }
      cx.notify();
    });
    // With no take the message prints 0, the value of a default TakeTarget, so that number does
    // not tell the two apart. The assertion guards the bounds lookup that follows.
    ASSERT_EQ(f.h.find("input-strip") != nullptr, c.strip) << static_cast<int>(c.target.value_or(play::TakeTarget{}));
    if (c.strip) {
      EXPECT_EQ(f.h.bounds("input-strip"), f.h.bounds("area"));
    }
  }
}

TEST(MainLayoutTest, TheGuideSits12PxFromTheAreasTopAndRightAndItsCloseEndsTheTour) {
  EditorFixture f;
  testing::ScriptedGuide guide;
  // The tags are there on purpose: the title must appear as literal text, not as markup.
  guide.guide_title = "<b>Guide</b>";
  guide.guide_steps = {{"Open a file", false}, {"Play it", true}};
  f.open(file_tab(480));
  EXPECT_EQ(f.h.find("guide"), nullptr);
  f.run([&](Editor& e, EditorContext& cx) {
    e.guide = &guide;
    cx.notify();
  });
  ASSERT_NE(f.h.find("guide"), nullptr);
  const ui::Bounds area = f.h.bounds("area");
  const ui::Bounds card = f.h.bounds("guide");
  EXPECT_EQ(card.top(), area.top() + 12);
  EXPECT_EQ(card.right(), area.right() - 12);
  EXPECT_NE(f.h.text("guide").find("<b>Guide</b>"), std::string::npos);
  EXPECT_NE(f.h.text("guide").find("Play it"), std::string::npos);

  // The editor still points to the guide, so this shows that the card depends on the guide running
  // and not on the pointer alone.
  guide.running = false;
  f.run([](Editor&, EditorContext& cx) { cx.notify(); });
  EXPECT_EQ(f.h.find("guide"), nullptr);
}

// A click on the checklist's close button ends the running lesson, once, and the card goes.
TEST(MainLayoutTest, ClickingTheChecklistsCloseButtonEndsTheLesson) {
  EditorFixture f;
  testing::ScriptedGuide guide;
  f.open(file_tab(480));
  f.run([&](Editor& e, EditorContext& cx) {
    e.guide = &guide;
    cx.notify();
  });
  const ui::FrameNode* close = nullptr;
  // Other parts of the window may use the id "close" too, so the path decides. Both tests are
  // needed because the guide can be the first element of the path or a nested one.
  for (const ui::FrameNode* node : f.h.find_all("close")) {
    if (node->path.starts_with("guide/") || node->path.find("/guide/") != std::string::npos) close = node;
  }
  ASSERT_NE(close, nullptr);
  // Taken before the press, since the node belongs to the current frame and the click rebuilds the
  // tree.
  const ui::Point at{close->bounds.origin.x + close->bounds.size.width / 2,
                     close->bounds.origin.y + close->bounds.size.height / 2};
  ui::test::mouse_down(f.h, at);
  ui::test::mouse_up(f.h, at);
  f.h.run_until_idle();
  // The count catches a press and release that would both end the lesson.
  EXPECT_EQ(guide.finished, 1);
  EXPECT_FALSE(guide.running);
  EXPECT_EQ(f.h.find("guide"), nullptr);
}

// The bounds inside a 1 px border along one edge.
ui::Bounds inside_bottom_border(ui::Bounds b) { return {b.origin, {b.size.width, b.size.height - 1}}; }
// Moves the top down by 1 and shortens the height by 1, so the bottom edge stays put: a top of 100
// and a height of 50 become 101 and 49, both ending at 150.
ui::Bounds inside_top_border(ui::Bounds b) { return {{b.left(), b.top() + 1}, {b.size.width, b.size.height - 1}}; }

TEST(MainLayoutTest, TheAnchorsRecordTheTopBarTheAreaAndTheTransport) {
  EditorFixture f;
  f.open(file_tab(480));
  const ui::WindowId window = f.h.window().id();
  using ui::components::tour::TourAnchors;
  // Anchors are looked up by window as well as by name. The top bar and the transport are recorded
  // inside their borders, whereas the area matches its full bounds.
  EXPECT_EQ(TourAnchors::bounds_of("context", window, f.h.app()), inside_bottom_border(f.h.bounds("top-bar")));
  EXPECT_EQ(TourAnchors::bounds_of("editor", window, f.h.app()), f.h.bounds("area"));
  EXPECT_EQ(TourAnchors::bounds_of("transport", window, f.h.app()), inside_top_border(f.h.bounds("transport")));
}

// The bars: everything the strip fills after its background and centre line.
std::vector<testing::RecordingPainter::Fill> bars_of(const testing::RecordingPainter& painter) {
  // Needs at least two recorded fills, or the start of the range would pass its end.
  return {painter.fills.begin() + 2, painter.fills.end()};
}

// Three different colours, so a fill painted with the wrong one is noticed.
const InputStripColours kColours{ui::rgb(0x111111), ui::rgb(0x222222), ui::rgb(0x333333)};

TEST(InputStripTest, BarsShowTheNewestLevelsOldestLeftAboutTheCentreLine) {
  struct Case {
    const char* name;
    ui::Size size;
    std::vector<float> levels;
    std::vector<float> heights;
  };
  // At a height of 100, full scale gives 80 px, and -30 dB, half of the 60 dB range, gives 40.
  // Silence, negative levels and NaN keep the 2 px minimum, and louder than full scale stays at
  // 80. In a strip 10 px high the tallest bar is 20 px, more than the strip itself. A width of 10
  // fits two bars at 4 px apiece, so the oldest level, 1.0, is dropped.
  const std::vector<Case> cases = {
      {"silence and below", {40, 100}, {0.0f, -1.0f, NAN}, {2, 2, 2}},
      {"-60 dB", {40, 100}, {0.001f}, {2}},
      {"full scale and louder", {40, 100}, {1.0f, 4.0f}, {80, 80}},
      {"-30 dB", {40, 100}, {std::pow(10.0f, -1.5f)}, {40}},
      {"a low strip reaches 20 px", {40, 10}, {1.0f}, {20}},
      {"10 px shows 2 bars, the newest", {10, 100}, {1.0f, 0.001f, 0.001f}, {2, 2}},
      {"no width", {0, 100}, {1.0f}, {}},
  };
  for (const Case& c : cases) {
    testing::RecordingPainter painter;
    // An origin away from zero exposes any fill that leaves out the strip's own position.
    const ui::Bounds bounds{{5, 7}, c.size};
    draw_input_strip(bounds, c.levels, kColours, painter);
    // Even a strip with no width paints its background and centre line, and bars_of relies on
    // those two.
    ASSERT_GE(painter.fills.size(), 2u) << c.name;
    EXPECT_EQ(painter.fills[0].bounds, bounds) << c.name;
    EXPECT_EQ(painter.fills[0].color, kColours.background) << c.name;
    EXPECT_EQ(painter.fills[1].bounds, (ui::Bounds{{5, 7 + c.size.height / 2}, {c.size.width, 1}})) << c.name;
    EXPECT_EQ(painter.fills[1].color, kColours.centre_line) << c.name;
    const auto bars = bars_of(painter);
    ASSERT_EQ(bars.size(), c.heights.size()) << c.name;
    for (std::size_t i = 0; i < bars.size(); ++i) {
      // Bars are 3 px wide with a 1 px gap and start at the left edge, even when there are too few
      // to fill the strip.
      EXPECT_EQ(bars[i].bounds.left(), 5 + 4.0f * i) << c.name << " " << i;
      EXPECT_EQ(bars[i].bounds.size.width, 3) << c.name;
      EXPECT_NEAR(bars[i].bounds.size.height, c.heights[i], 1e-3) << c.name << " " << i;
      // Bars grow equally up and down from the middle. In the 100 px strip the middle is 7 + 50 =
      // 57, so an 80 px bar runs from 17 to 97.
      EXPECT_NEAR(bars[i].bounds.top() + bars[i].bounds.size.height / 2, 7 + c.size.height / 2, 1e-3) << c.name;
      EXPECT_EQ(bars[i].color, kColours.bar) << c.name;
    }
  }
}

TEST(InputStripTest, AFrameCopiesOnlyTheNewest4096Levels) {
  std::vector<float> levels(5000, 0.001f);
  // 5000 - 4096 = 904, so the loud levels are exactly those that must be left out; one kept by
  // mistake would show up as the front value or as a tall bar.
  std::fill(levels.begin(), levels.begin() + 904, 1.0f);  // older than the newest 4096
  const std::vector<float> copied = newest_input_levels(levels);
  ASSERT_EQ(copied.size(), 4096u);
  EXPECT_EQ(copied.front(), 0.001f);
  EXPECT_EQ(newest_input_levels(std::vector<float>{0.5f, 0.25f}), (std::vector<float>{0.5f, 0.25f}));

  testing::RecordingPainter painter;
  // The strip is wide enough for all 5000 bars at 4 px each, so the 4096 drawn come from the
  // copy's limit and not from the width.
  draw_input_strip({{0, 0}, {4.0f * 5000, 100}}, copied, kColours, painter);
  const auto bars = bars_of(painter);
  ASSERT_EQ(bars.size(), 4096u);
  for (const auto& bar : bars) ASSERT_EQ(bar.bounds.size.height, 2);
}

}  // namespace
}  // namespace sound_app::editor
