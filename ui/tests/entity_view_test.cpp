/*
 * Exercises views held in entities: a root view drawn from its entity, listeners bound to an
 * entity, a window whose root is built from its own handle, and panels that use the same inner key
 * yet must keep separate state. A test builds its own Harness, draws a tree, then sends input or
 * asks for a redraw and reads the result from the entity or from the drawn frame. Changes go
 * through an update or a bound listener, and they reach the screen only with a new frame.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "ui/element.h"
#include "ui/entity_view.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

namespace ui {
namespace {

using test::Harness;

// A view that counts its clicks through a listener on itself and shows what its context says of
// it.
struct Counter {
  int clicks = 0;
  int renders = 0;
  // Id that the view's own context reported in the latest render; it stays 0 until the view has
  // been drawn.
  EntityId seen_as = 0;

  // The listener captures nothing: the context hands it the Counter when the click comes. It
  // therefore works on the entity's current value and holds no pointer into this render.
  AnyElement render(ViewContext&, Context<Counter>& self) {
    ++renders;
    seen_as = self.entity().id();
    return div()
        .id("counter")
        .size(40)
        .on_click(self.listener([](Counter& counter, const ClickEvent&, EventContext&, Context<Counter>& cx) {
          ++counter.clicks;
          // Asks for the new frame. The text was formatted during render, so without a redraw it
          // would go on showing the old count.
          cx.notify();
        }))
        .child(fmt::format("{}", clicks))
        .into_any_element();
  }
};

TEST(EntityViews, ARootViewRendersInsideItsOwnUpdateAndItsListenerChangesIt) {
  Harness h;
  Entity<Counter> counter = h.app().new_entity<Counter>();
  h.render(counter, {100, 100});
  EXPECT_EQ(counter.read(h.app()).seen_as, counter.id());
  EXPECT_EQ(h.text("counter"), "0");

  // Read after the first draw, so the difference below counts only the frames that the click
  // causes.
  const auto frames = h.redraw_count();
  test::click(h, "counter");
  EXPECT_EQ(counter.read(h.app()).clicks, 1);
  EXPECT_EQ(h.text("counter"), "1");
  EXPECT_EQ(h.redraw_count(), frames + 1);
}

TEST(EntityViews, AListenerThatOutlivesItsEntityDoesNothing) {
  Harness h;
  int ran = 0;
  std::function<void(const ClickEvent&, EventContext&)> kept;
  {
    // The handle lives only in this block, so the entity is released at its end while "kept",
    // declared outside, still holds the listener. This works only if a listener does not itself
    // keep its entity alive.
    Entity<Counter> counter = h.app().new_entity<Counter>();
    counter.update(h.app(), [&](Counter&, Context<Counter>& cx) {
      kept = cx.listener([&ran](Counter&, const ClickEvent&, EventContext&, Context<Counter>&) { ++ran; });
    });
  }
  h.render([&](ViewContext&) { return div().id("target").size(40).on_click(kept).into_any_element(); }, {100, 100});
  test::click(h, "target");
  // "ran" is a local of the test and not a field of the entity, so it can still be read once the
  // entity is gone.
  EXPECT_EQ(ran, 0);
}

TEST(EntityViews, AListenerServesCallbacksWithoutAnEvent) {
  Harness h;
  Entity<Counter> counter = h.app().new_entity<Counter>();
  // The same listener() call fits a callback that has only a context: the handler then takes the
  // view, that context and the entity's own context, with no event between them.
  std::function<void(ViewContext&)> activate;
  counter.update(h.app(), [&](Counter&, Context<Counter>& cx) {
    activate = cx.listener([](Counter& c, ViewContext&, Context<Counter>&) { c.clicks += 10; });
  });
  // The callback runs while the frame is being drawn, so the entity is updated from inside another
  // view's render. One render adds 10 to 0; a second render would make the total 20 and fail the
  // check.
  h.render([&](ViewContext& cx) {
    activate(cx);
    return div().into_any_element();
  });
  EXPECT_EQ(counter.read(h.app()).clicks, 10);
}

// A root that opens with its window's handle.
struct Framed {
  // Stored when the root is built and compared in render with the window that is really drawing
  // it, so a wrong handle shows up as "another".
  WindowHandle window;
  AnyElement render(ViewContext& cx, Context<Framed>&) {
    return div().id("framed").child(cx.window().handle() == window ? "own window" : "another").into_any_element();
  }
};

TEST(EntityViews, AWindowOpensWithARootBuiltFromItsHandle) {
  Harness h;
  std::optional<Entity<Framed>> root;
  h.render([](ViewContext&) { return div().into_any_element(); });
  // The builder receives the handle before any root exists, which is what lets the entity store
  // it. The entity it returns becomes the root and is also what the call hands back.
  auto opened = h.app().open_window_with(test::sized_options({200, 100}), [](WindowHandle window, App& app) {
    return app.new_entity<Framed>(Framed{window});
  });
  ASSERT_TRUE(opened.has_value());
  const WindowHandle handle = opened->read(h.app()).window;
  // Gives the new window its first frame. The frame and the node found in it are dereferenced at
  // the end of the test, so this has to come first.
  ASSERT_TRUE(h.run_until_idle());
  auto found = h.app().window_of(opened->id());
  ASSERT_TRUE(found.has_value());
  EXPECT_EQ(*found, handle);
  Window* window = h.app().find_window(handle.id);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->frame()->text_content(*window->frame()->find("framed")), "own window");
}

// A box showing the number kept under the inner id "list"; a click adds one.
AnyElement counting_box(ViewContext& cx, std::string id) {
  // The key is the same whatever id is passed in. Two boxes stay apart only through the view or
  // scope they are drawn in, which is what the tests below rely on.
  Entity<int> number = cx.use_keyed_state<int>("list", [] { return 0; });
  return div()
      .id(std::move(id))
      .size(20)
      .on_click([number](const ClickEvent&, EventContext& e) {
        // The listener holds its own copy of the entity handle, so it can change the number long
        // after the render that created it has returned.
        number.update(e.app(), [](int& n, Context<int>& c) {
          ++n;
          c.notify();
        });
      })
      .child(fmt::format("{}", number.read(cx.app())))
      .into_any_element();
}

struct ListPanel {
  AnyElement render(ViewContext& cx, Context<ListPanel>&) { return counting_box(cx, "panel"); }
};

TEST(EntityViews, SiblingViewsOfOneTypeKeepTheirOwnStateWhenTheFirstIsHidden) {
  Harness h;
  Entity<ListPanel> first = h.app().new_entity<ListPanel>();
  Entity<ListPanel> second = h.app().new_entity<ListPanel>();
  bool show_first = true;
  h.render([&](ViewContext&) {
    return div()
        .flex_col()
        .child(show_first ? entity_view(first) : AnyElement())
        .child(entity_view(second))
        .into_any_element();
  });
  // Looks the path up again on each call, because a redraw brings a new frame. The path must
  // exist, since the result is dereferenced unchecked.
  auto text_at = [&h](std::string_view path) { return h.window().frame()->text_content(*h.find_path(path)); };
  for (int i = 0; i < 2; ++i) {
    // Both boxes have the id "panel", so "#2" picks the second one in tree order. The bounds are
    // read anew on each turn because the first click may already have led to a redraw.
    const Bounds b = h.find_path("panel#2")->bounds;
    const Point at{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    test::mouse_down(h, at);
    test::mouse_up(h, at);
  }
  EXPECT_EQ(text_at("panel"), "0");
  EXPECT_EQ(text_at("panel#2"), "2");

  show_first = false;
  h.window().refresh();
  ASSERT_TRUE(h.run_until_idle());
  // With the first view hidden, the plain path now names the second view. It must still show 2, so
  // its state follows the entity and not the place among the siblings.
  EXPECT_EQ(text_at("panel"), "2");
  show_first = true;
  h.window().refresh();
  ASSERT_TRUE(h.run_until_idle());
  // The first view was never clicked, so it reads 0 whether its state was kept or made anew. What
  // matters is that it does not pick up the 2 of its sibling.
  EXPECT_EQ(text_at("panel"), "0");
  EXPECT_EQ(text_at("panel#2"), "2");
}

// Two panels written as functions of one view, both keeping state under "list".
AnyElement numbered_panel(ViewContext& cx, std::string_view id) {
  // The scope puts its id in front of the keys used inside it, so "list" under "markers" and
  // "list" under "effects" are two different states, although no entity separates them.
  return cx.scope(std::string(id), [&](ViewContext& scoped) { return counting_box(scoped, std::string(id)); });
}

TEST(KeyScopes, TwoPanelsWithEqualInnerIdsKeepTheirOwnStateWhileTheFirstIsHidden) {
  Harness h;
  bool show_markers = true;
  h.render([&](ViewContext& cx) {
    return div()
        .flex_col()
        .child(show_markers ? numbered_panel(cx, "markers") : AnyElement())
        .child(numbered_panel(cx, "effects"))
        .into_any_element();
  });
  test::click(h, "markers");
  test::click(h, "effects");
  test::click(h, "effects");
  EXPECT_EQ(h.text("markers"), "1");
  EXPECT_EQ(h.text("effects"), "2");

  show_markers = false;
  h.window().refresh();
  ASSERT_TRUE(h.run_until_idle());
  EXPECT_EQ(h.text("effects"), "2");
  show_markers = true;
  h.window().refresh();
  ASSERT_TRUE(h.run_until_idle());
  // The count was 1 before hiding. One frame drawn without the scope dropped that state, so it
  // starts again from 0, while "effects" was drawn in each frame and keeps its 2.
  EXPECT_EQ(h.text("markers"), "0");
  EXPECT_EQ(h.text("effects"), "2");
}

}  // namespace
}  // namespace ui
