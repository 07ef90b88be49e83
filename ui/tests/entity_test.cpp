/*
 * Exercises the app's shared state: entities, globals, observers and deferred calls. Updates
 * change a value and may notify, which redraws windows whose view read the entity and runs its
 * observers. The harness's run_until_idle carries out pending work, so tests compare counts or
 * recorded orders before and after it.
 */
#include <gtest/gtest.h>

#include "ui/element.h"
#include "ui/test/harness.h"

namespace ui {
namespace {

using test::Harness;

struct Model {
  int value = 0;
};

TEST(Entities, ThreeNotifiesGiveOneFrame) {
  Harness h;
  auto model = h.app().new_entity<Model>();
  h.render([&](ViewContext& cx) { return div().id("v").child(fmt::format("{}", model.read(cx.app()).value)).into_any_element(); });
  // The first render has already drawn, so the count is taken here as the baseline.
  const auto frames = h.redraw_count();
  for (int i = 1; i <= 3; ++i) {
    model.update(h.app(), [i](Model& m, Context<Model>& cx) {
      m.value = i;
      cx.notify();
    });
  }
  // No frame is drawn between the three notifies, so the one that follows shows the last value, 3.
  ASSERT_TRUE(h.run_until_idle());
  EXPECT_EQ(h.redraw_count(), frames + 1);
  EXPECT_EQ(h.text("v"), "3");
}

TEST(Entities, AWindowThatDidNotReadTheEntityDoesNotRedraw) {
  Harness h;
  auto model = h.app().new_entity<Model>();
  // This view does not read the model, so the notify below must leave the redraw count as it was.
  h.render([](ViewContext&) { return div().into_any_element(); });
  const auto frames = h.redraw_count();
  model.update(h.app(), [](Model&, Context<Model>& cx) { cx.notify(); });
  ASSERT_TRUE(h.run_until_idle());
  EXPECT_EQ(h.redraw_count(), frames);
}

TEST(Entities, UpgradeAfterReleaseIsEntityReleased) {
  Harness h;
  WeakEntity<Model> weak;
  {
    // The block holds the one lasting strong handle. The handles from upgrade() below are
    // temporaries that end with their statements, so leaving the block releases the entity.
    auto model = h.app().new_entity<Model>(Model{4});
    weak = model.downgrade();
    ASSERT_TRUE(weak.upgrade().has_value());
    EXPECT_EQ(weak.upgrade()->read(h.app()).value, 4);
  }
  auto upgraded = weak.upgrade();
  ASSERT_FALSE(upgraded.has_value());
  EXPECT_EQ(upgraded.error().message, "entity released");
  // update on a released entity returns the error in place of the callback's value.
  auto updated = weak.update(h.app(), [](Model& m, Context<Model>&) { return m.value; });
  ASSERT_FALSE(updated.has_value());
  EXPECT_EQ(updated.error().message, "entity released");
}

TEST(EntitiesDeathTest, NestedUpdateOfOneEntityAborts) {
  // A death test runs its statement in a child process, so the harness is built inside it and the
  // abort does not end the test program.
  EXPECT_DEATH(
      {
        Harness h;
        auto model = h.app().new_entity<Model>();
        model.update(h.app(), [&](Model&, Context<Model>&) {
          model.update(h.app(), [](Model&, Context<Model>&) {});
        });
      },
      "Model is already being updated");
}

TEST(Entities, ObserversRunAfterNotifyUntilTheyAnswerFalseOrAreDropped) {
  Harness h;
  auto model = h.app().new_entity<Model>();
  int until_false = 0, until_dropped = 0;
  // Answers true at the first poke (1 < 2) and false at the second, which ends the observation
  // although kept is still alive.
  Subscription kept = h.app().observe(model.id(), [&](App&) { return ++until_false < 2; });
  // Held by pointer so that the subscription can be destroyed in the middle of the test. Its
  // callback answers true, so the reset after two pokes is what stops it at 2.
  auto dropped = std::make_unique<Subscription>(h.app().observe(model.id(), [&](App&) {
    ++until_dropped;
    return true;
  }));
  auto poke = [&] { model.update(h.app(), [](Model&, Context<Model>& cx) { cx.notify(); }); };
  poke();
  poke();
  dropped.reset();
  poke();
  poke();
  EXPECT_EQ(until_false, 2);
  EXPECT_EQ(until_dropped, 2);
}

struct Theme {
  bool dark = false;
};

TEST(Globals, OneValuePerTypeWithObserversAfterEachUpdate) {
  Harness h;
  EXPECT_FALSE(h.app().has_global<Theme>());
  // Set before the observer exists, so this value is not recorded in seen.
  h.app().set_global(Theme{});
  std::vector<bool> seen;
  Subscription sub = h.app().observe_global<Theme>([&](App& app) {
    seen.push_back(app.global<Theme>().dark);
    return true;
  });
  h.app().update_global<Theme>([](Theme& t, App&) { t.dark = true; });
  h.app().update_global<Theme>([](Theme& t, App&) { t.dark = false; });
  EXPECT_EQ(seen, (std::vector<bool>{true, false}));
  h.app().set_global(Theme{true});
  EXPECT_TRUE(h.app().global<Theme>().dark);
  // set_global on an existing value also reaches the observer: two updates and this one make
  // three.
  EXPECT_EQ(seen.size(), 3u);
}

TEST(Updates, DeferRunsAfterTheUpdateNotInside) {
  Harness h;
  std::vector<std::string> order;
  // The deferred call waits for the callback to finish but runs before update returns, hence its
  // place ahead of "after".
  h.app().update([&](App& app) {
    app.defer([&](App&) { order.push_back("deferred"); });
    order.push_back("update");
  });
  order.push_back("after");
  EXPECT_EQ(order, (std::vector<std::string>{"update", "deferred", "after"}));

  order.clear();
  // With no update in progress, the call waits for the next run_until_idle.
  h.app().defer([&](App&) { order.push_back("outside"); });
  EXPECT_TRUE(order.empty());
  ASSERT_TRUE(h.run_until_idle());
  EXPECT_EQ(order, (std::vector<std::string>{"outside"}));
}

}  // namespace
}  // namespace ui
