/*
 * Checks that a window follows the system's appearance unless the application forces one, and that
 * observers hear of appearance and activation changes. The views record what they see at each
 * render, the observers what they are told, and the tests compare both with the changes made.
 */
#include "ui/input/window_events.h"

#include "ui/test/harness.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

TEST(WindowEvents, TheAppearanceIsTheForcedOneOrTheSystems) {
  test::Harness h;
  std::vector<WindowAppearance> drawn;
  h.render([&](ViewContext& cx) {
    drawn.push_back(effective_appearance(cx.window()));
    return div().into_any_element();
  });
  int told = 0;
  Subscription s = observe_window_appearance(h.window(), [&](ViewContext&) { ++told; });
  EXPECT_EQ(app_appearance(h.app()), AppAppearance::Follow);
  EXPECT_EQ(drawn.back(), WindowAppearance::Light);
  h.set_system_appearance(WindowAppearance::Dark);
  EXPECT_EQ(drawn.back(), WindowAppearance::Dark);
  h.app().update([&](App& a) { set_app_appearance(a, AppAppearance::Light); });
  h.run_until_idle();
  EXPECT_EQ(drawn.back(), WindowAppearance::Light);
  h.set_system_appearance(WindowAppearance::Light);
  h.set_system_appearance(WindowAppearance::Dark);
  EXPECT_EQ(drawn.back(), WindowAppearance::Light);  // forced light stays
  h.app().update([&](App& a) { set_app_appearance(a, AppAppearance::Follow); });
  h.run_until_idle();
  EXPECT_EQ(drawn.back(), WindowAppearance::Dark);
  // Three system changes and two changes of the application's setting make 5. The two system
  // changes under forced light count too, although the effective appearance stayed the same.
  EXPECT_EQ(told, 5);
}

TEST(WindowEvents, ActivationObserversHearEachChange) {
  test::Harness h;
  h.render([](ViewContext&) { return div().into_any_element(); });
  std::vector<bool> heard;
  Subscription s = observe_window_activation(h.window(), [&](bool active, ViewContext&) { heard.push_back(active); });
  h.app().update([&](App&) {
    window_activation_changed(h.window(), true);
    window_activation_changed(h.window(), false);
  });
  // Replacing the subscription with an empty one ends the observation, so the third change is not
  // heard.
  s = Subscription();
  h.app().update([&](App&) { window_activation_changed(h.window(), true); });
  EXPECT_EQ(heard, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace ui
