/*
 * Drives a tour overlay in a harness window and checks what reaches the user: pixels, bounds,
 * clicks, opacity, accessible names and text fit. The fixture places two targets and opens the
 * window before each test, which then starts a tour over them by name. Placement and the card's
 * entrance settle over later frames, so tests advance the clock or run the window until idle
 * before they read final positions.
 */
#include "widgets/components/tour/tour_overlay.h"

#include <gtest/gtest.h>

#include <chrono>

#include "texts/language.h"
#include "ui/input/accessibility.h"
#include "ui/kit/animation.h"
#include "ui/test/input.h"
#include "widgets/components/tour/tour_placement.h"
#include "widgets/motion.h"
#include "widgets/tests/pixels.h"
#include "widgets/tests/tour_harness.h"

namespace ui::components::tour {
namespace {

using namespace std::chrono_literals;
using testing::steps_on;
using testing::TourHarness;
using ui::test::click;
using ui::test::opaque;
using ui::test::over;

// Grown by 4 px on each side, this gives a hole from (96, 76) to (224, 124); the pixel samples at
// x 95 to 98 cross its left edge.
const Bounds kExport{{100, 80}, {120, 40}};

// The parameter is the appearance, true for dark, so each test runs once per appearance.
struct TourOverlay : ::testing::TestWithParam<bool> {
  TourHarness h{GetParam()};
  void SetUp() override {
    h.targets["export"] = kExport;
    h.targets["under"] = {{600, 500}, {100, 60}};
    h.open();
  }
};

TEST_P(TourOverlay, DimsAllButTheHoleRingsItAndShowsTheCard) {
  const UiPalette& palette = h.palette();
  const ui::test::Pixel window = opaque(palette.window_background);
  const ui::test::Pixel target = over(palette.subtle_fill, window);
  EXPECT_PIXEL_NEAR(h.pixel(900, 20), window);
  h.start(steps_on({"export"}));
  h.advance(200ms);  // past the card's entrance

  EXPECT_EQ(h.bounds("tour"), (Bounds{{0, 0}, {1000, 700}}));
  // The overlay colour is translucent, so the expected pixel is its blend over the window's
  // background.
  const ui::test::Pixel dimmed = over(palette.overlay, window);
  EXPECT_PIXEL_NEAR(h.pixel(900, 20), dimmed);                   // above
  EXPECT_PIXEL_NEAR(h.pixel(50, 650), dimmed);                   // below
  EXPECT_PIXEL_NEAR(h.pixel(20, 100), dimmed);                   // left
  EXPECT_PIXEL_NEAR(h.pixel(980, 100), dimmed);                  // right
  EXPECT_PIXEL_NEAR(h.pixel(160, 100), target);                  // the hole
  EXPECT_PIXEL_NEAR(h.pixel(98, 100), window);                   // the grown edge of the hole
  EXPECT_PIXEL_NEAR(h.pixel(97, 100), opaque(palette.primary));  // the ring, 2 px wide
  EXPECT_PIXEL_NEAR(h.pixel(96, 100), opaque(palette.primary));
  EXPECT_PIXEL_NEAR(h.pixel(95, 100), dimmed);

  const Bounds card = h.bounds("coach");
  // 236 is the target's right edge, 100 + 120, plus a gap of 16.
  EXPECT_EQ(card.origin, (Point{236, 80}));  // right of the target, at its top
  EXPECT_EQ(card.size.width, 300);
  EXPECT_PIXEL_NEAR(h.pixel(static_cast<int>(card.origin.x) + 6, static_cast<int>(card.origin.y) + 40),
                    opaque(palette.popover_background));
  EXPECT_EQ(h.style("tour-title")->text.color, palette.text);
  EXPECT_EQ(h.style("tour-body")->text.color, palette.secondary_text);
  EXPECT_EQ(h.style("tour-counter")->text.color, palette.tertiary_text);
  EXPECT_EQ(h.style("tour-counter")->text.weight, 600);
  EXPECT_EQ(h.texts_past_their_box(), std::vector<std::string>{});
}

TEST_P(TourOverlay, TheHoleLetsThePointerThroughAndTheDimmingDoesNot) {
  h.start(steps_on({"export"}));
  // "under" lies at (600, 500), well outside the hole, so the dimming must swallow the click
  // before it reaches the counter.
  click(h, "under");
  EXPECT_EQ(h.clicks["under"], 0);
  click(h, "export");
  EXPECT_EQ(h.clicks["export"], 1);
  // Using the target does not advance the tour.
  EXPECT_EQ(h.current(), 0u);
}

TEST_P(TourOverlay, TheCardFollowsItsTargetTheNextFrame) {
  h.start(steps_on({"export"}));
  h.advance(200ms);  // past the card's entrance, which moves it
  const Point placed = h.bounds("coach").origin;
  const Bounds moved{{700, 300}, {200, 60}};
  h.targets["export"] = moved;
  h.app().refresh_windows();
  h.app().draw_windows();  // places the card by the frame before, then sees the move
  EXPECT_EQ(h.bounds("coach").origin, placed);
  // The frame that sees the move has to ask for another one itself; otherwise the card would stay
  // beside the old place until something else redrew the window.
  EXPECT_TRUE(h.window().needs_draw());
  EXPECT_TRUE(h.run_until_idle());
  // Right of the target there is no room, as 900 + 16 + 300 exceeds 1000, so the card flips to the
  // left: 700 - 16 - 300 = 384, at y 300.
  EXPECT_EQ(h.bounds("coach").origin, place_card(moved, {1000, 700}));
  EXPECT_EQ(h.bounds("tour.ring"), hole(moved));
  // Once the only target is no longer drawn, the card must go too instead of staying at its last
  // place.
  h.targets.erase("export");
  h.app().refresh_windows();
  EXPECT_TRUE(h.run_until_idle());
  EXPECT_EQ(h.find("coach"), nullptr);
}

TEST_P(TourOverlay, TheCardFadesAndRisesInAtEveryStep) {
  struct Sample {
    Duration at;
    float progress;
  };
  // Sample times count from the start of the step, so the clock moves by the difference to the
  // sample before: 0, 80, 160 and 400 ms become advances of 0, 80, 80 and 240.
  const auto expect_entrance = [&](bool reduce, std::initializer_list<Sample> samples) {
    Duration now{};
    for (const Sample s : samples) {
      h.clock().advance(s.at - now);
      now = s.at;
      h.one_frame();
      EXPECT_NEAR(h.style("coach")->box.opacity, s.progress, 1e-4) << s.at.count();
      // The margin shrinks from 8 px to 0 as progress grows, so progress 0.25 leaves 6 px; reduced
      // motion holds it at 0.
      EXPECT_NEAR(h.style("coach")->box.margin.top, reduce ? 0 : 8 * (1 - s.progress), 1e-3) << s.at.count();
    }
  };
  h.start(steps_on({"export", "under"}));
  expect_entrance(false, {{0ms, 0}, {80ms, motion_easing(0.5f)}, {160ms, 1}, {400ms, 1}});
  click(h, "tour-next");
  // Opacity is back at 0, so the entrance restarts with the step instead of staying finished.
  expect_entrance(false, {{0ms, 0}, {160ms, 1}});
  h.app().update([](App& app) { kit::set_reduce_motion(app, true); });
  click(h, "tour-back");
  // Reduced motion keeps the fade but halves its time, which puts the midpoint at 40 ms.
  expect_entrance(true, {{0ms, 0}, {40ms, motion_easing(0.5f)}, {80ms, 1}});
}

TEST_P(TourOverlay, TheButtonsAreNamedInTheLanguage) {
  struct Case {
    l10n::Language language;
    std::vector<std::string> names;
  };
  for (const Case& c : {Case{l10n::Language::en, {"Skip tour", "Back", "Done"}},
                        Case{l10n::Language::de, {"Tour überspringen", "Zurück", "Fertig"}}}) {
    h.set_language(c.language);
    h.start(steps_on({"under", "export"}));
    // On the second of two steps the card has a Back button, and its forward button reads Done.
    click(h, "tour-next");
    std::vector<std::string> names;
    for (const AccessibleElement& e : accessible_elements(h.window())) {
      // The path check keeps out buttons that belong to the window and not to the card.
      if (e.accessibility.role == AccessibleRole::Button && e.path.find("coach") != std::string::npos) {
        names.push_back(e.accessibility.name);
      }
    }
    EXPECT_EQ(names, c.names);
  }
}

TEST_P(TourOverlay, TheCardHoldsItsButtonsWholeInEveryLanguage) {
  for (std::size_t language = 0; language < l10n::language_count; ++language) {
    h.set_language(static_cast<l10n::Language>(language));
    h.start(steps_on({"export", "under", "export"}));
    // The middle one of three steps shows all three buttons, with the forward one still reading
    // Next.
    click(h, "tour-next");
    h.advance(200ms);
    const Bounds card = h.bounds("coach");
    for (const char* button : {"tour-skip", "tour-back", "tour-next"}) {
      const Bounds b = h.bounds(button);
      EXPECT_GE(b.left(), card.left() + 16) << l10n::language_codes[language] << " " << button;
      EXPECT_LE(b.right(), card.right() - 16) << l10n::language_codes[language] << " " << button;
    }
    EXPECT_EQ(h.texts_past_their_box(), std::vector<std::string>{}) << l10n::language_codes[language];
    // Checked besides the overflow, because a shortened text would fit its box and still be
    // unreadable.
    EXPECT_EQ(h.texts_cut_short(), std::vector<std::string>{}) << l10n::language_codes[language];
  }
}

INSTANTIATE_TEST_SUITE_P(Appearances, TourOverlay, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "Dark" : "Light"; });

}  // namespace
}  // namespace ui::components::tour
