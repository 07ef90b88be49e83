/*
 * Checks state that a view keeps between frames under a key: values, focus handles and flags.
 * Scenes draw two Counters with the same id, under different parents or under one, and each
 * Counter prints its state as text. Since a new focus handle has a new id, comparing these texts
 * shows whether state was shared, kept or made anew. State lasts while successive frames ask for
 * it, and a single frame without it drops it.
 */
#include <gtest/gtest.h>

#include "ui/element.h"
#include "ui/focus.h"
#include "ui/test/harness.h"

namespace ui::tests {

// A component that keeps a counter and a focus handle under its id, and counts its renders.
struct Counter {
  std::string id;
  // Points at a number owned by the test's Scene, which must outlive the component, because render
  // runs later, during the draw.
  int* renders;

  // The three states need different keys, hence the suffixes: a key belongs to one type, and
  // asking for it with another aborts, as the last test shows.
  Div render(ViewContext& cx) const {
    ++*renders;
    auto count = cx.use_keyed_state<int>(id, [] { return 0; });
    const FocusHandle focus = cx.use_focus_handle(id + "-focus");
    const bool pressed = cx.use_flag_state(id + "-pressed").read(cx.app());
    return div().id(id).child(fmt::format("{} {} {}", count.read(cx.app()), focus.id(), pressed));
  }
  // Callable only on a temporary or moved Counter, since the component is moved into the element
  // that will render it.
  AnyElement into_any_element() && { return component(std::move(*this)); }
};

}  // namespace ui::tests

namespace ui {
namespace {

using test::Harness;
using tests::Counter;

struct Scene {
  bool show_b = true;
  bool same_parent = false;
  int renders = 0;
};

AnyElement scene_view(Scene& scene) {
  // Equal ids on purpose: only the place in the tree can tell the two apart.
  auto a = Counter{"c", &scene.renders};
  auto b = Counter{"c", &scene.renders};
  if (scene.same_parent) return div().id("p").child(std::move(a)).child(std::move(b)).into_any_element();
  return div()
      .child(div().id("left").child(std::move(a)))
      .child(std::optional<AnyElement>(scene.show_b ? std::optional<AnyElement>(div().id("right").child(std::move(b)))
                                                    : std::nullopt))
      .into_any_element();
}

// Returns the text after the count. For "0 7 false" the first space is at 1, so the result is "7
// false", the focus id and the flag. A path that is not drawn gives an empty string.
std::string focus_of(Harness& h, std::string_view path) {
  const FrameNode* node = h.find_path(path);
  if (!node) return {};
  const std::string text = h.window().frame()->text_content(*node);
  return text.substr(text.find(' ') + 1);
}

TEST(KeyedState, SameIdUnderDifferentParentsKeepsSeparateState) {
  Harness h;
  Scene scene;
  h.render([&](ViewContext&) { return scene_view(scene); });
  EXPECT_NE(focus_of(h, "left/c"), focus_of(h, "right/c"));
}

TEST(KeyedState, RenderRunsOnceAFrameUnderTheComponentTypePath) {
  Harness h;
  Scene scene;
  h.render([&](ViewContext&) { return scene_view(scene); });
  // Two components rendered once each in a single frame; a separate measuring pass that rendered
  // them again would show up here.
  EXPECT_EQ(scene.renders, 2);
  EXPECT_EQ(h.find_path("left/c")->type_path, "ui::tests::Counter");
  EXPECT_EQ(h.redraw_count(), 1u);
}

TEST(KeyedState, DroppedForOneFrameStartsFresh) {
  Harness h;
  Scene scene;
  h.render([&](ViewContext&) { return scene_view(scene); });
  const std::string focus = focus_of(h, "right/c");
  const std::string kept = focus_of(h, "left/c");
  scene.show_b = false;
  h.window().refresh();
  // The hidden frame has to be drawn for real before "b" returns. Setting the flag back without it
  // would leave no frame in which the state was missing.
  ASSERT_TRUE(h.run_until_idle());
  EXPECT_EQ(h.find_path("right/c"), nullptr);
  scene.show_b = true;
  h.window().refresh();
  ASSERT_TRUE(h.run_until_idle());
  // A different focus id proves that the state was created anew, while the left counter, drawn in
  // each frame, keeps its own.
  EXPECT_NE(focus_of(h, "right/c"), focus);
  EXPECT_EQ(focus_of(h, "left/c"), kept);
  EXPECT_TRUE(focus_of(h, "right/c").ends_with("false"));
}

TEST(KeyedState, SiblingsWithOneIdActOnTheirOwn) {
  Harness h;
  Scene scene;
  scene.same_parent = true;
  h.render([&](ViewContext&) { return scene_view(scene); });
  ASSERT_EQ(h.find_all("c").size(), 2u);
  EXPECT_NE(focus_of(h, "p/c"), focus_of(h, "p/c#2"));
  const std::string second = focus_of(h, "p/c#2");
  h.window().refresh();
  ASSERT_TRUE(h.run_until_idle());
  // The second sibling is known by its position among equal ids, and it finds the same state again
  // as long as that order holds.
  EXPECT_EQ(focus_of(h, "p/c#2"), second);
}

TEST(KeyedState, AChangeRedrawsTheWindowThatDrewIt) {
  Harness h;
  Entity<int> state;
  h.render([&](ViewContext& cx) {
    state = cx.use_keyed_state<int>("n", [] { return 0; });
    return div().id("n").child(fmt::format("{}", state.read(cx.app()))).into_any_element();
  });
  const auto frames = h.redraw_count();
  // The change comes from outside any render and no refresh is called, so the notify alone must
  // reach the window that used the state.
  state.update(h.app(), [](int& n, Context<int>& cx) {
    n = 5;
    cx.notify();
  });
  ASSERT_TRUE(h.run_until_idle());
  EXPECT_EQ(h.redraw_count(), frames + 1);
  EXPECT_EQ(h.text("n"), "5");
}

// A death test runs its statement in a child process, so the abort does not end the test program.
// The harness is built inside the statement for that reason.
TEST(KeyedStateDeathTest, AKeyHoldingAnotherTypeAborts) {
  EXPECT_DEATH(
      {
        Harness h;
        h.render([](ViewContext& cx) {
          cx.use_keyed_state<int>("k", [] { return 0; }).read(cx.app());
          // Same key and same render, but another type. The state made as int by the line before
          // is still there, and the message names its path and the type it holds.
          cx.use_keyed_state<std::string>("k", [] { return std::string(); });
          return div().into_any_element();
        });
      },
      "keyed state /k holds int");
}

}  // namespace
}  // namespace ui
