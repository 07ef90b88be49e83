/*
 * These tests cover how a window closes, what its handle gives afterwards, and how its root view
 * is laid out. They keep a `WindowHandle` next to the `Window&`, because the handle's id can still
 * be looked up once the window is gone, while the reference must not be used then. Failed lookups
 * come back as error values, whose messages are compared word for word.
 */
#include <gtest/gtest.h>

#include <utility>

#include "ui/element.h"
#include "ui/test/harness.h"

namespace ui {
namespace {

using test::Harness;

TEST(Windows, ACloseRequestDuringAnUpdateIsAskedAfterIt) {
  Harness h;
  Window& window = h.render([](ViewContext&) { return div().into_any_element(); });
  const WindowHandle handle = window.handle();
  std::vector<std::string> order;
  bool allow = false;
  window.on_should_close([&](ViewContext& cx) {
    // The entry records whether the check itself runs inside an update, so that one list proves
    // both the order and the context.
    order.push_back(cx.app().is_updating() ? "check (in its own update)" : "check");
    return allow;
  });
  h.app().update([&](App&) {
    // The request returns before the check is asked, which is why "update goes on" comes first in
    // the list.
    window.request_close();
    order.push_back("update goes on");
  });
  EXPECT_EQ(order, (std::vector<std::string>{"update goes on", "check (in its own update)"}));
  EXPECT_NE(h.app().find_window(handle.id), nullptr) << "the check said no";

  allow = true;
  // The window is looked up again by id, and the check now allows the close, so after this update
  // the id finds nothing.
  h.app().update([&](App&) { h.app().find_window(handle.id)->request_close(); });
  EXPECT_EQ(h.app().find_window(handle.id), nullptr);
}

// Work deferred while a window draws runs when the drawing's update ends, still inside
// Window::draw; it may close that very window.
TEST(Windows, AWindowClosedByWorkDeferredFromItsOwnDrawingIsGoneAfterIt) {
  Harness h;
  bool close_next_draw = false;
  Window& window = h.render([&close_next_draw](ViewContext& cx) {
    // The exchange resets the flag as it reads it, so one draw defers the close and a later one
    // would not repeat it. The first render sees false.
    if (std::exchange(close_next_draw, false)) {
      const WindowHandle self = cx.window().handle();
      // The handle is captured by value, since the deferred work runs after this callback's locals
      // are gone.
      cx.app().defer([self](App& app) {
        if (Window* found = app.find_window(self.id)) found->request_close();
      });
    }
    return div().into_any_element();
  });
  const WindowHandle handle = window.handle();
  close_next_draw = true;
  // The refresh asks for the frame, and `run_until_idle` then draws it and runs what it deferred.
  window.refresh();
  h.run_until_idle();
  EXPECT_EQ(h.app().find_window(handle.id), nullptr);
}

TEST(Windows, ErrorsOfGoneWindowsAndEntities) {
  Harness h;
  struct View {
    AnyElement render(ViewContext&, Context<View>&) { return div().id("root"); }
  };
  auto view = h.app().new_entity<View>();
  Window& window = h.render(view);
  const WindowHandle handle = window.handle();
  EXPECT_EQ(h.find("root")->id, "root");

  auto found = h.app().window_of(view.id());
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, handle);
  // Inside an update the lookup that succeeded just above fails, with the same message as for an
  // entity whose window is gone.
  h.app().update([&](App& app) {
    auto during = app.window_of(view.id());
    ASSERT_FALSE(during.has_value());
    EXPECT_EQ(during.error().message, "entity has no current window");
  });

  std::vector<WindowId> closed;
  Subscription on_closed = h.app().on_window_closed([&](WindowId id, App&) { closed.push_back(id); });
  EXPECT_EQ(h.app().windows().size(), 1u);
  window.close();
  // The listener has already run when `close` returns, without any further turn of the loop.
  EXPECT_EQ(closed, std::vector<WindowId>{handle.id});
  EXPECT_TRUE(h.app().windows().empty());
  // The callback's int would be the value of the result. With the window gone, the result holds an
  // error instead.
  auto update = h.app().update_window(handle, [](Window&, App&) { return 1; });
  ASSERT_FALSE(update.has_value());
  EXPECT_EQ(update.error().message, "window not found");
  // `view` still holds the entity here, so the error is about its window and not about a dead
  // entity.
  EXPECT_EQ(h.app().window_of(view.id()).error().message, "entity has no current window");

  // Declared outside the block so that it outlives `other`, whose app goes at the closing brace.
  // `h` keeps its own app alive, so the error concerns the other one.
  WeakApp weak;
  {
    Harness other;
    weak = other.app().weak();
    ASSERT_TRUE(weak.upgrade().has_value());
  }
  EXPECT_EQ(weak.upgrade().error().message, "app was released");
}

TEST(Windows, AQuittingAppUpdatesNoWindow) {
  Harness h;
  struct View {
    AnyElement render(ViewContext&, Context<View>&) { return div(); }
  };
  auto view = h.app().new_entity<View>();
  const WindowHandle handle = h.render(view).handle();
  h.app().quit();
  // After `quit` the message names the quitting app, not a missing window as in the test above.
  EXPECT_EQ(h.app().update_window(handle, [](Window&, App&) {}).error().message, "app is quitting");
  EXPECT_EQ(h.app().window_of(view.id()).error().message, "entity has no current window");
}

TEST(Windows, UpdateWindowRunsInsideAnUpdate) {
  Harness h;
  Window& window = h.render([](ViewContext&) { return div().into_any_element(); });
  // What the callback returns comes back inside the result, here whether it ran within an update.
  auto answer = h.app().update_window(window.handle(), [](Window& w, App& app) {
    w.set_title("<b>x</b>");
    return app.is_updating();
  });
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(*answer);
  // The title is kept as given, with its markup characters untouched.
  EXPECT_EQ(window.title(), "<b>x</b>");
}

// Sets a width but no height, so as a root it should come out 100 wide and as high as the window.
struct Panel {
  Div render(ViewContext&) const { return div().id("root").w(100); }
};

// The window draws its root view inside its own layers, and lays it out as the root it was.
TEST(Windows, TheRootViewTakesTheWholeWindowWhereItSetsNoSize) {
  struct Case {
    std::string name;
    std::function<AnyElement()> root;
    Bounds expected;
  };
  // The expected bounds assume an 800 × 600 window. An axis without a size fills it, and fractions
  // are taken of it: 0.5 × 800 = 400 and 0.25 × 600 = 150.
  const std::vector<Case> cases = {
      {"no size", [] { return div().id("root").into_any_element(); }, {{0, 0}, {800, 600}}},
      {"a width", [] { return div().id("root").w(100).into_any_element(); }, {{0, 0}, {100, 600}}},
      {"fractions", [] { return div().id("root").w(relative(0.5)).h(relative(0.25)).into_any_element(); },
       {{0, 0}, {400, 150}}},
      {"pixels", [] { return div().id("root").size(10).into_any_element(); }, {{0, 0}, {10, 10}}},
      {"a component", [] { return component(Panel{}); }, {{0, 0}, {100, 600}}},
  };
  for (const Case& c : cases) {
    Harness h;
    h.render([&](ViewContext&) { return c.root(); });
    EXPECT_EQ(h.bounds("root"), c.expected) << c.name;
  }
  Harness h;
  h.render([](ViewContext&) { return component(Panel{}); });
  // The path is the component's type name alone, so the layers the window draws around its root
  // add nothing to it.
  EXPECT_EQ(h.find("root")->type_path, type_name<Panel>());
}

}  // namespace
}  // namespace ui
