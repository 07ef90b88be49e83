/*
 * Renders a checklist card in a test window, once light and once dark, and checks its layout, its
 * painted pixels and its response to input. Tests that vary the card set the fixture's fields
 * before calling show(), whose render closure builds a new card from those fields. Parts are then
 * looked up by ids derived from the card's id "guide". Closing comes back through the card's
 * callback, which does nothing but count, so the card stays on screen and the count adds up within
 * a test.
 */
#include "widgets/checklist.h"

#include "ui/input/accessibility.h"
#include "ui/kit/root.h"
#include "ui/test/input.h"
#include "widgets/tests/nodes.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

#include <chrono>

namespace ui::components::checklist {
namespace {

using namespace std::chrono_literals;

struct ChecklistFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  std::vector<ChecklistItem> items{{"Open a file", true}, {"Select a part", false}, {"Cut it", true}};
  std::optional<std::string> hint;
  bool closable = true;
  int closes = 0;

  // The closure holds `this` and reads the fields whenever a frame is built. With `closable` false
  // the callback stays unset, which is the state the test without buttons needs.
  void show() {
    h.render([this](ViewContext&) {
      Checklist card("guide");
      card.title = "Your first edit";
      card.items = items;
      card.hint = hint;
      if (closable) card.on_close = [this](ViewContext&) { ++closes; };
      return kit::root().p(20).items_start().child(std::move(card)).into_any_element();
    }, {400, 700});
  }
  // Step ids count from 0 while the circles count from 1: step(1) is the step that shows "2".
  std::string step(std::size_t k) { return part_id("guide", ElementId("step", static_cast<std::int64_t>(k))).text(); }
  std::string in_step(std::size_t k, const char* part) { return part_id(step(k), part).text(); }
  // outlined() and checked() dereference the result at once, so k must be a step of the card shown
  // last.
  const FrameNode* marker(std::size_t k) { return h.find(in_step(k, "marker")); }
  bool outlined(std::size_t k) { return marker(k)->style().border_width.top == 2; }
  bool checked(std::size_t k) {
    // `children` holds indices into the frame's node array, not pointers, so the child is fetched
    // through the window's current frame. One icon as the sole child counts as the check.
    const FrameNode* m = marker(k);
    return m->children.size() == 1 && h.window().frame()->nodes()[static_cast<std::size_t>(m->children[0])].kind() == ElementKind::Icon;
  }
};

// The items are done, pending, done: the current step is index 1, the first that is not done, and
// index 2 keeps its check although it comes later.
TEST_P(ChecklistFixture, TheFirstPendingStepIsCurrentAndLaterDoneStepsKeepTheirChecks) {
  hint = "Drag across the wave";
  show();
  const UiPalette& p = h.palette();
  EXPECT_EQ(h.bounds("guide").size.width, 288);
  EXPECT_TRUE(checked(0));
  EXPECT_FALSE(outlined(0));
  EXPECT_TRUE(outlined(1));
  EXPECT_FALSE(checked(1));
  // The step's text is its parts joined without separators: "2", the label, then the hint.
  EXPECT_EQ(h.text(step(1)), "2Select a partDrag across the wave");
  EXPECT_TRUE(checked(2));
  EXPECT_FALSE(outlined(2));
  EXPECT_EQ(h.find(in_step(0, "hint")), nullptr);
  EXPECT_EQ(h.find(in_step(2, "hint")), nullptr);
  EXPECT_EQ(marker(1)->bounds.size.width, 20);

  const test::Pixel card = test::opaque(p.popover_background);
  const Bounds done = marker(0)->bounds;
  // 3 px in from the left at mid-height of the 20 px circle, the sample meets the fill beside the
  // check. The expected colour is the fill laid over the card.
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(done.left() + 3), static_cast<int>(done.top() + 10)), test::over(p.subtle_fill, card));
  const Bounds ring = marker(1)->bounds;
  // 1 px below the top edge lies within the 2 px border; 3 px in from the left, the next sample is
  // past it and must show the bare card.
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(ring.left() + 10), static_cast<int>(ring.top() + 1)), test::over(p.text, card));
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(ring.left() + 3), static_cast<int>(ring.top() + 10)), card);
  EXPECT_EQ(h.find(in_step(0, "label"))->text_style.color, p.secondary_text);
  EXPECT_EQ(h.find(in_step(1, "label"))->text_style.color, p.text);
  EXPECT_EQ(h.find("guide-done"), nullptr);
}

TEST_P(ChecklistFixture, AllDoneShowsNoCurrentStepNoHintAndTheDoneButton) {
  for (ChecklistItem& item : items) item.done = true;
  // A hint is given on purpose, so its absence below comes from all steps being done.
  hint = "Drag across the wave";
  show();
  for (std::size_t k = 0; k < items.size(); ++k) {
    EXPECT_TRUE(checked(k));
    EXPECT_FALSE(outlined(k));
  }
  for (std::size_t k = 0; k < items.size(); ++k) EXPECT_EQ(h.find(in_step(k, "hint")), nullptr);
  ASSERT_NE(h.find("guide-done"), nullptr);
  EXPECT_EQ(h.text("guide-done"), "Done");
  test::click(h, "guide-done");
  EXPECT_EQ(closes, 1);
}

TEST_P(ChecklistFixture, WithoutOnCloseNeitherButton) {
  closable = false;
  // The mixed, the empty and the all-done list; the last two would bring the Done button if there
  // were a callback.
  for (std::vector<ChecklistItem> list : {items, std::vector<ChecklistItem>{}, std::vector<ChecklistItem>{{"A", true}}}) {
    items = list;
    show();
    EXPECT_EQ(h.find("close"), nullptr);
    EXPECT_EQ(h.find("guide-done"), nullptr);
  }
  closable = true;
  items.clear();
  show();  // no steps counts as all done
  EXPECT_NE(h.find("guide-done"), nullptr);
}

TEST_P(ChecklistFixture, TwelveStepsAreNumberedInTheirCircles) {
  // Twelve steps bring in two-digit numbers, which must still fit in the 20 px circles.
  items.assign(12, ChecklistItem{"Step", false});
  show();
  for (std::size_t k = 0; k < 12; ++k) {
    EXPECT_EQ(h.text(step(k)), std::to_string(k + 1) + "Step");
    EXPECT_EQ(marker(k)->bounds.size.width, 20);
    EXPECT_EQ(marker(k)->bounds.size.height, 20);
  }
  EXPECT_TRUE(h.texts_past_their_box().empty());
}

TEST_P(ChecklistFixture, TheCloseButtonClosesByClickEnterAndSpaceButNotWithModifiers) {
  show();
  test::press(h, "tab");
  ASSERT_EQ(test::focused_id(h), "close");
  const UiPalette& p = h.palette();
  // The sample lies 3 px left of the button's edge, so the focus ring is drawn outside the button,
  // over the card.
  EXPECT_PIXEL_NEAR(h.pixel_at("close", -3, 14), test::over(p.focus_ring, test::opaque(p.popover_background)));
  EXPECT_FALSE(test::press(h, "shift-enter"));
  EXPECT_EQ(closes, 0);
  EXPECT_TRUE(test::press(h, "enter"));
  EXPECT_TRUE(test::press(h, "space"));
  EXPECT_EQ(closes, 2);
  test::click(h, "close");
  EXPECT_EQ(closes, 3);
}

TEST_P(ChecklistFixture, TheCloseButtonIsNamedAndExplainedInTheLanguage) {
  h.set_language(l10n::Language::de);
  show();
  bool named = false;
  // `named` gathers over all elements, so one button with the German name is enough.
  for (const AccessibleElement& e : accessible_elements(h.window())) {
    named |= e.accessibility.role == AccessibleRole::Button && e.accessibility.name == "Anleitung schließen";
  }
  EXPECT_TRUE(named);
  test::mouse_move(h, test::centre(h, "close"));
  h.advance(600ms);
  EXPECT_EQ(h.text("guide.close.tooltip-title"), "Anleitung schließen");
  EXPECT_EQ(h.text("guide.close.tooltip-shortcut"), "Esc");
}

INSTANTIATE_TEST_SUITE_P(Appearances, ChecklistFixture, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::checklist
