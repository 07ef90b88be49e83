/*
 * Checks the notice from its show to its close: timing, replacement, entrance, placement above a
 * bar, keyboard use, colours and wrapping. The fixture's view draws an optional bar and then the
 * toast, and its helper posts a notice through the app and runs the window until idle, so that a
 * test can read the result back by element id. Tests move time by advancing the harness clock,
 * which lets them check closing times and animation progress at chosen instants. The bar's
 * position is read while the view draws, so a change to it needs a refresh before it counts. Each
 * fixture test runs once dark and once light, while the easing curve is checked without a window.
 */
#include "widgets/toast.h"

#include "ui/kit/animation.h"
#include "ui/kit/root.h"
#include "ui/test/input.h"
#include "widgets/motion.h"
#include "widgets/tests/pixels.h"
#include "widgets/testing/widget_harness.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>

namespace ui {
namespace {

using namespace std::chrono_literals;

struct ToastFixture : ::testing::TestWithParam<bool> {
  test::WidgetHarness h{GetParam()};
  std::optional<float> bar_top;
  int actions = 0;

  void SetUp() override {
    h.render([this](ViewContext& cx) {
      Div root = kit::root().relative_position().bg(rgb(0x7f7f7f));
      // The canvas fills the bar and passes the bounds it was given to set_toast_floor, which is
      // how the toast learns where the bar is. Without a bar, nothing in this view sets a floor
      // for that frame.
      if (bar_top) {
        root = std::move(root).child(div().id("bar").absolute().left(0).top(*bar_top).w_full().h(40).child(
            canvas([](Bounds b, ViewContext& c) { set_toast_floor(b, c); }, [](Bounds, Painter&, ViewContext&) {})
                .absolute()
                .size_full()));
      }
      return std::move(root).child(render_toast(cx)).into_any_element();
    }, {800, 800});
  }
  void show(std::string message, bool error = false, std::optional<ToastAction> action = std::nullopt) {
    h.app().update([&](App& app) { show_toast({std::move(message), std::move(action), error}, app); });
    h.run_until_idle();
  }
  std::string shown() { return h.text("toast-message"); }
  // The 800 is the window height that SetUp passes to render, so the two must change together. An
  // overlay whose lower edge lies at y = 780 gives 20.
  float distance_from_bottom() {
    const Bounds b = h.bounds("toast-overlay");
    return 800 - (b.origin.y + b.size.height);
  }
  // The callback captures the fixture and adds to a running total, so a test that shows several
  // notices compares the count before and after a key press.
  ToastAction counting_action() {
    return {"Copy", [this](ViewContext&) { ++actions; }};
  }
};

// One step of a timeline: at `at` (from the start), optionally show a notice, then expect
// `shown` on screen ("" for none).
struct Step {
  Duration at;
  // Null means that the step posts nothing and only looks at what is on screen.
  const char* show;
  bool error;
  const char* shown;
};

TEST_P(ToastFixture, NoticesOnTheClock) {
  const std::vector<std::vector<Step>> timelines{
      // A later notice replaces the first at once and closes 8 s after its own show.
      {{0s, "Saved", false, "Saved"}, {5s, "Exported", false, "Exported"}, {8s, nullptr, false, "Exported"},
       {12900ms, nullptr, false, "Exported"}, {13s, nullptr, false, ""}},
      // An error outlives the timer of the plain notice before it; a plain notice after it closes on time.
      {{0s, "Saved", false, "Saved"}, {3s, "The device stopped", true, "The device stopped"},
       {13s, nullptr, false, "The device stopped"}, {13s, "Saved again", false, "Saved again"},
       {20900ms, nullptr, false, "Saved again"}, {21s, nullptr, false, ""}},
  };
  for (const std::vector<Step>& timeline : timelines) {
    // The clock is not reset between timelines, so each one measures its steps from the time it
    // finds here. Both end with an empty screen, so nothing carries over into the next.
    Duration now = h.clock().now();
    const Duration start = now;
    for (const Step& step : timeline) {
      // Steps hold times from the start while advance takes a difference: going from 8 s to 12900
      // ms advances 4900 ms. Two steps at the same time advance by zero, which lets the second
      // timeline check the error at 13 s and replace it at that same instant.
      h.advance(start + step.at - now);
      now = start + step.at;
      if (step.show) show(step.show, step.error);
      EXPECT_EQ(shown(), step.shown) << "at " << std::chrono::duration_cast<std::chrono::milliseconds>(step.at).count();
    }
  }
}

TEST_P(ToastFixture, TheSameMessageTwicePlaysTheEntranceAgain) {
  show("Saved");
  h.advance(4s);
  EXPECT_EQ(h.style("toast-card")->box.opacity, 1);
  show("Saved");
  // The clock has not moved since the second show, so an opacity near 0 means the entrance started
  // over, although the text is the same and the card was fully opaque a moment ago.
  EXPECT_NEAR(h.style("toast-card")->box.opacity, 0, 1e-6);
  // Seven seconds more is 11 s after the first show, past that notice's 8 s, so the text still
  // being there shows that the second show restarted the closing time. One more second completes
  // its own 8 s.
  h.advance(7s);
  EXPECT_EQ(shown(), "Saved");
  h.advance(1s);
  EXPECT_FALSE(h.find("toast-card"));
}

// Dismissal is tried twice with nothing on screen: before any notice has been shown, and after one
// has been closed. Neither may cost a redraw.
TEST_P(ToastFixture, DismissingNothingDrawsNothing) {
  const std::uint64_t before = h.redraw_count();
  h.app().update([](App& app) { dismiss_toast(app); });
  h.run_until_idle();
  EXPECT_EQ(h.redraw_count(), before);
  show("Saved");
  test::click(h, "toast-close");
  EXPECT_FALSE(h.find("toast-card"));
  // Taken after the click has closed the card, so that the redraw which removes it is not charged
  // to the dismissal that follows.
  const std::uint64_t after = h.redraw_count();
  h.app().update([](App& app) { dismiss_toast(app); });
  h.run_until_idle();
  EXPECT_EQ(h.redraw_count(), after);
}

TEST_P(ToastFixture, TheNoticeKeepsClearOfABarInTheLowerHalf) {
  struct Case {
    std::optional<float> top;
    float distance;
  };
  // A bar whose top is below the middle lifts the notice to 12 px above it, but never nearer the
  // window's edge than 20 px. Top 700 leaves 100 below it, plus 12 is 112; 790 gives 10 + 12 = 22;
  // 792 gives 8 + 12 = 20. A top at 400, exactly half of 800, or at 100 does not count, nor does a
  // missing bar, and the distance stays 20.
  const Case cases[] = {{400, 20}, {700, 112}, {790, 22}, {792, 20}, {std::nullopt, 20}, {100, 20}};
  // An error is used because it is still up ten seconds after its show in the timeline test, so
  // one notice serves all the cases.
  show("Saved", true);
  for (const Case& c : cases) {
    bar_top = c.top;
    h.app().refresh_windows();
    h.run_until_idle();
    EXPECT_EQ(distance_from_bottom(), c.distance) << (c.top ? *c.top : -1);
  }
  // A bar that moves takes the notice along on the next frame.
  bar_top = 700;
  h.app().refresh_windows();
  h.run_until_idle();
  bar_top = 600;
  h.app().refresh_windows();
  h.run_until_idle();
  EXPECT_EQ(distance_from_bottom(), 212);
}

TEST_P(ToastFixture, ButtonsActOnEnterAndSpaceWithoutModifiers) {
  struct Case {
    const char* keys;
    bool acts;
  };
  const Case cases[] = {{"enter", true}, {"space", true}, {"shift-enter", false}, {"cmd-enter", false}, {"ctrl-space", false}};
  for (const Case& c : cases) {
    show("Transcript ready", false, counting_action());
    test::press(h, "tab");  // the action button is the first tab stop
    const int before = actions;
    test::press(h, c.keys);
    EXPECT_EQ(actions - before, c.acts ? 1 : 0) << c.keys;
    // One comparison covers both outcomes: a key that acts must also close the card, and a key
    // with a modifier must leave it open. In the latter case the next round's show replaces the
    // card.
    EXPECT_EQ(h.find("toast-card") == nullptr, c.acts) << c.keys;
  }
  // Without an action the close button is the first tab stop, so the same two keys now reach it
  // and close the notice.
  show("Saved");
  test::press(h, "tab");
  test::press(h, "space");
  EXPECT_FALSE(h.find("toast-card"));
}

TEST_P(ToastFixture, TheActionRunsAfterTheNoticeClosedSoItsOwnNoticeStays) {
  // The action posts a notice of its own. If the card were closed after the action had run, that
  // closing would take "Copied" away with it.
  show("Transcript ready", false,
       ToastAction{"Copy", [](ViewContext& cx) { show_toast({"Copied", std::nullopt, false}, cx.app()); }});
  test::click(h, "toast-action");
  EXPECT_EQ(shown(), "Copied");
}

TEST_P(ToastFixture, CardLayoutColoursAndTheErrorBorder) {
  const UiPalette& p = h.palette();
  show("Saved");
  auto card = h.style("toast-card");
  ASSERT_TRUE(card);
  EXPECT_EQ(card->box.padding.left, 14);
  EXPECT_EQ(card->box.border_width.left, 0);
  EXPECT_EQ(card->text.color, p.toast_text);
  EXPECT_EQ(card->text.size, 13);
  EXPECT_FALSE(h.find("toast-icon"));
  // Goes past the 160 ms entrance, since a card still fading in would mix with the grey behind it
  // and miss the palette's colour.
  h.advance(1s);
  EXPECT_PIXEL_NEAR(h.pixel_at("toast-card", 6, h.bounds("toast-card").size.height / 2), test::opaque(p.toast_background));
  const std::vector<BoxShadow> shadows =
      p.is_dark ? std::vector<BoxShadow>{{black().with_alpha(0.6f), {0, 20}, 60, 0}, {white().with_alpha(0.08f), {0, 0}, 0, 1}}
                : std::vector<BoxShadow>{{black().with_alpha(0.18f), {0, 16}, 48, 0}, {black().with_alpha(0.06f), {0, 0}, 0, 1}};
  // The first shadow is the soft one, offset downwards. The second has no offset and no blur and
  // spreads by 1 px, which makes it a hairline around the card: white in dark mode, black in light
  // mode.
  EXPECT_EQ(h.style("toast-card")->box.shadows, shadows);

  h.app().update([](App& app) { kit::set_reduce_motion(app, true); });  // drawn at its end at once
  show("Failed", true);
  const auto error_card = h.style("toast-card");
  EXPECT_EQ(error_card->box.padding.left, 12);
  EXPECT_EQ(error_card->box.border_width.left, 1);
  EXPECT_EQ(error_card->box.border_color, p.toast_danger);
  EXPECT_EQ(h.style("toast-icon")->text.color, p.toast_danger);
  // The card is centred at a fractional x, so the 1 px border shares its pixel with the card.
  const test::Pixel border = h.pixel_at("toast-card", 0.5f, h.bounds("toast-card").size.height / 2);
  // The grey root has equal red and green, so a lead of more than 80 cannot come from the backdrop
  // showing through. The test asks for a lead rather than an exact colour because the pixel is a
  // blend.
  EXPECT_GT(border.r, border.g + 80) << test::pixel_text(border);
  EXPECT_EQ(h.bounds("toast-close").size, (Size{28, 28}));
}

TEST_P(ToastFixture, TheCloseButtonIsNamedInTheCurrentLanguage) {
  show("Saved");
  EXPECT_EQ(h.find("toast-close")->element->interactivity->accessibility->name, "Dismiss");
  h.set_language(l10n::Language::de);
  // The element is looked up again because the language change is expected to show in a newly
  // drawn frame, without the notice being posted again.
  EXPECT_EQ(h.find("toast-close")->element->interactivity->accessibility->name, "Schließen");
  test::mouse_move(h, test::centre(h, "toast-close"));
  // Long enough for the hover delay to pass, so that the tooltip is up; its title must match the
  // accessible name.
  h.advance(600ms);
  EXPECT_EQ(h.text("toast-close.tooltip-title"), "Schließen");
}

TEST_P(ToastFixture, ALongMessageWrapsInsideTheCardWithBothButtonsInView) {
  std::string message;
  while (message.size() < 2000) message += "The <b>export</b> & its &amp; files were written. ";
  // The sentence is 50 characters long, so forty copies already make 2000 and this cuts nothing.
  // It keeps the length fixed if the sentence is edited.
  message.resize(2000);
  show(message, false, counting_action());
  const Bounds card = h.bounds("toast-card");
  EXPECT_LE(card.size.width, 560);
  EXPECT_GT(h.bounds("toast-message").size.height, 100);
  for (const char* button : {"toast-action", "toast-close"}) {
    const Bounds b = h.bounds(button);
    EXPECT_GE(b.origin.x, card.origin.x) << button;
    EXPECT_LE(b.origin.x + b.size.width, card.origin.x + card.size.width) << button;
    EXPECT_GE(b.origin.y, 0) << button;
    EXPECT_LE(b.origin.y + b.size.height, 800) << button;
  }
  EXPECT_EQ(shown(), message);  // the text as given, no markup read
}

TEST_P(ToastFixture, TheEntranceFadesAndSlidesInUnlessMotionIsReduced) {
  show("Saved");
  struct Step {
    Duration at;
    float progress;
  };
  Duration now{};
  // The times count from the show. 80 ms is half of the 160 ms entrance, so progress is the eased
  // 0.5, about 0.8778, and the top margin is 12 * (1 - 0.8778), about 1.47 px. At the end the
  // margin is 0 and the card is opaque.
  for (const Step s : {Step{0ms, 0}, Step{80ms, motion_easing(0.5f)}, Step{160ms, 1}}) {
    h.clock().advance(s.at - now);
    now = s.at;
    h.app().refresh_windows();
    h.app().draw_windows();
    EXPECT_NEAR(h.style("toast-card")->box.opacity, s.progress, 1e-4) << s.at.count();
    EXPECT_NEAR(h.style("toast-card")->box.margin.top, 12 * (1 - s.progress), 1e-3) << s.at.count();
  }
  h.app().update([](App& app) { kit::set_reduce_motion(app, true); });
  // No time passes after this show, so full opacity and a zero margin mean that the entrance was
  // skipped rather than finished.
  show("Saved again");
  EXPECT_EQ(h.style("toast-card")->box.opacity, 1);
  EXPECT_EQ(h.style("toast-card")->box.margin.top, 0);
}

TEST(MotionEasing, TheCurveAtItsQuarters) {
  struct Case {
    float x, y;
  };
  // The curve rises fast and then levels off, with almost 88% done at the halfway point. Inputs
  // outside 0 to 1 are held at the ends: -1 gives 0 and 2 gives 1.
  for (const Case c : {Case{0.25f, 0.6072f}, Case{0.5f, 0.8778f}, Case{0.75f, 0.9755f}, Case{-1, 0}, Case{2, 1}}) {
    EXPECT_NEAR(motion_easing(c.x), c.y, 1e-4) << c.x;
  }
}

// The parameter goes straight to the harness as its dark flag, so true is named "Dark" in the
// test's name.
INSTANTIATE_TEST_SUITE_P(Appearances, ToastFixture, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui
