/*
 * Checks the way of a key press: capture listeners from the root to the focused element, bubble
 * listeners back out, then the keymap, whose action visits its listeners from the leaf outwards
 * and the app handler last. The fixture draws a Tree that logs these steps, focuses its leaf and
 * binds "g" inside the context Inner. Other tests cover keystroke observers, an input that keeps
 * the keys it edits, tab order, and which elements count as focused. A test that moves the focus
 * by code lets the app run until idle before it goes on.
 */
#include "ui/input/dispatch.h"

#include "ui/actions/root_actions.h"
#include "ui/keymap/keymap.h"
#include "ui/kit/root.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui {
namespace {

struct Go final : UnitAction<Go> {
  static constexpr std::string_view kName = "test::Go";
};

// root (context Outer) > middle (context Inner) > leaf (focusable); every level logs its capture
// and bubble key listeners and its Go listener.
struct Tree {
  std::vector<std::string> log;
  // Full text of the log entry at which a key listener stops the event, for example "bubble
  // middle".
  std::string stop_at;
  // While false, the first Go listener reached uses the action up; when true, each level passes it
  // on.
  bool propagate_go = false;
  std::optional<FocusHandle> leaf;

  AnyElement render(ViewContext& cx) {
    // Created in the first render and kept in a member, so that the fixture can focus it from
    // outside.
    if (!leaf) leaf = cx.use_focus_handle("leaf");
    // The name is copied into each listener, because they run long after this call has returned.
    // They also hold "this", so the Tree must outlive the frames it draws.
    auto level = [this](std::string name, Div d) {
      return std::move(d)
          .capture_key_down([this, name](const KeyDownEvent&, EventContext& c) { note("capture " + name, c); })
          .on_key_down([this, name](const KeyDownEvent&, EventContext& c) { note("bubble " + name, c); })
          .on_action<Go>([this, name](const Go&, EventContext& c) {
            log.push_back("go " + name);
            // Actions and keys have opposite defaults: an action ends at its first listener unless
            // that listener propagates it, while a key goes on until a listener stops it.
            if (propagate_go) c.propagate();
          });
    };
    return level("root", div().id("root").key_context("Outer"))
        .child(level("middle", div().id("middle").key_context("Inner"))
                   .child(level("leaf", div().id("leaf").track_focus(*leaf).size(10))))
        .into_any_element();
  }
  void note(std::string entry, EventContext& context) {
    // The comparison comes before the move, which leaves the entry unusable. The stopping entry is
    // logged too, so it is the last one from the key listeners.
    if (entry == stop_at) context.stop_propagation();
    log.push_back(std::move(entry));
  }
};

class KeyDispatch : public testing::Test {
 protected:
  void SetUp() override {
    add_key_bindings(h.app(), {*KeyBinding::make("g", Go{}, "Inner")});
    h.render([this](ViewContext& cx) { return tree.render(cx); });
    // The leaf has no handle until the render above has run, so the focus cannot be set earlier.
    focus(h.window(), *tree.leaf);
    h.run_until_idle();
  }
  test::Harness h;
  Tree tree;
};

TEST_F(KeyDispatch, RunsCaptureThenBubbleThenTheKeymapAndStopsWhereAsked) {
  const std::vector<std::string> full = {"capture root", "capture middle", "capture leaf", "bubble leaf",
                                         "bubble middle", "bubble root", "go leaf"};
  // With stop at 2 the entry is "capture leaf", and the log must hold exactly the first three
  // entries. At 6 the entry is "go leaf", which no key listener writes, so nothing is stopped and
  // all seven appear. The press counts as handled in both cases.
  for (std::size_t stop = 0; stop < full.size(); ++stop) {
    tree.log.clear();
    tree.stop_at = full[stop];
    EXPECT_TRUE(test::press(h, "g"));
    // A stop in a key listener keeps the key from everything after it; the action's first
    // listener stops it by itself.
    const std::vector<std::string> expected(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(stop) + 1);
    EXPECT_EQ(tree.log, expected) << "stop at " << full[stop];
  }
}

TEST_F(KeyDispatch, AnActionGoesOnWhenAListenerPropagatesItThenToTheAppHandler) {
  int app_handled = 0;
  on_app_action<Go>(h.app(), [&](const Go&, App&) { ++app_handled; });
  tree.propagate_go = true;
  // Sends the action straight to the window without a key, so the log holds no capture or bubble
  // entries.
  EXPECT_TRUE(h.app().update([&](App& app) { return dispatch_action(h.window(), app, Go{}); }));
  EXPECT_EQ(tree.log, (std::vector<std::string>{"go leaf", "go middle", "go root"}));
  EXPECT_EQ(app_handled, 1);
  tree.propagate_go = false;
  tree.log.clear();
  // The leaf now uses the action up, so neither the outer levels nor the app handler see it, and
  // the handler's count stays at 1.
  EXPECT_TRUE(h.app().update([&](App& app) { return dispatch_action(h.window(), app, Go{}); }));
  EXPECT_EQ(tree.log, (std::vector<std::string>{"go leaf"}));
  EXPECT_EQ(app_handled, 1);
  // This test sets up no listener or app handler for this action, so the dispatch reports that
  // nothing ran.
  EXPECT_FALSE(h.app().update([&](App& app) { return dispatch_action(h.window(), app, root::Tab{}); }));
}

TEST_F(KeyDispatch, ObserversHearWhetherAnActionRan) {
  std::vector<std::pair<std::string, bool>> heard;
  Subscription s = observe_keystrokes(h.app(), [&](const KeystrokeEvent& e, ViewContext&) {
    // Notes the action's name when the key matched a binding and the key's own text otherwise, so
    // "g" appears as "test::Go" inside the context and as "g" outside it.
    heard.emplace_back(e.action ? std::string(e.action->name()) : e.keystroke.text(), e.action_ran);
  });
  test::press(h, "g");
  test::press(h, "q");
  blur(h.window());
  h.run_until_idle();
  test::press(h, "g");  // outside the Inner context: no binding
  EXPECT_EQ(heard, (std::vector<std::pair<std::string, bool>>{{"test::Go", true}, {"q", false}, {"g", false}}));
}

TEST_F(KeyDispatch, AFocusedInputKeepsTheKeysItEdits) {
  // The fixture's tree has no element that edits keys, so this test draws its own in a second
  // harness.
  test::Harness input_harness;
  std::vector<std::string> log;
  add_key_bindings(input_harness.app(), {*KeyBinding::make("g", Go{}, "Inner"), *KeyBinding::make("cmd-c", Go{}, "Inner")});
  std::optional<FocusHandle> field;
  input_harness.render([&](ViewContext& cx) {
    if (!field) field = cx.use_focus_handle("field");
    Div input = div().id("field").track_focus(*field).size(10);
    // Looks at the key without its modifiers, so "cmd-c" is claimed just like a plain "c". Both
    // are bound to Go, and the claim has to win over the keymap.
    input.input().edits_key = [](const KeyDownEvent& e, ViewContext&) { return e.keystroke.key == "g" || e.keystroke.key == "c"; };
    return div()
        .key_context("Inner")
        .on_action<Go>([&](const Go&, EventContext&) { log.push_back("go"); })
        .child(std::move(input))
        .into_any_element();
  });
  focus(input_harness.window(), *field);
  input_harness.run_until_idle();
  // The press reports true although Go did not run: the input has taken the key.
  EXPECT_TRUE(test::press(input_harness, "g"));
  EXPECT_TRUE(test::press(input_harness, "cmd-c"));
  EXPECT_TRUE(log.empty());
  blur(input_harness.window());
  input_harness.run_until_idle();
  // With nothing focused, the context on the outermost element still applies, so the binding runs.
  // In Tree the same context sits one level further in, which is why "g" finds no binding there
  // after a blur.
  test::press(input_harness, "g");
  EXPECT_EQ(log, std::vector<std::string>{"go"});
}

TEST(Focus, TabOrderIsTreeOrderAndUndrawnIsUnfocused) {
  test::Harness h;
  add_key_bindings(h.app(), kit::root_key_bindings());
  bool show_b = true;
  std::vector<FocusHandle> handles;
  h.render([&](ViewContext& cx) {
    // The handles are requested in each frame, even for "b" while it is hidden, so the indexes
    // stay fixed: 0 for "a", 1 for "b", 2 for "c".
    handles = {cx.use_focus_handle("a"), cx.use_focus_handle("b"), cx.use_focus_handle("c")};
    return kit::root()
        .child(div().id("a").track_focus(handles[0]))
        .child(div().id("group").when(show_b, [&](Div d) { return std::move(d).child(div().id("b").track_focus(handles[1])); }))
        .child(div().id("c").track_focus(handles[2]))
        .into_any_element();
  });
  const auto focused_index = [&]() -> int {
    for (std::size_t i = 0; i < handles.size(); ++i) {
      if (is_focused(h.window(), handles[i])) return static_cast<int>(i);
    }
    return -1;
  };
  EXPECT_EQ(focused_index(), -1);
  test::press(h, "tab");
  EXPECT_EQ(focused_index(), 0);
  EXPECT_TRUE(focus_visible(h.window()));
  test::press(h, "tab");
  EXPECT_EQ(focused_index(), 1);
  // Two presses: the first goes from "b" to "c", the second passes the end.
  test::press(h, "tab");
  test::press(h, "tab");
  EXPECT_EQ(focused_index(), 0);  // wraps round
  // Going back from the first element wraps to the last, 0 to 2. The next press leads to "b",
  // which has to be focused before it is hidden.
  test::press(h, "shift-tab");
  EXPECT_EQ(focused_index(), 2);
  test::press(h, "shift-tab");
  EXPECT_EQ(focused_index(), 1);
  show_b = false;
  h.window().refresh();
  h.run_until_idle();
  // The handle still exists, but no element tracks it in the new frame. The focus is then gone and
  // does not move to a neighbour.
  EXPECT_EQ(focused_index(), -1);
  EXPECT_FALSE(focus_visible(h.window()));
}

TEST(Focus, ContainsFocusedFollowsTheTree) {
  test::Harness h;
  std::optional<FocusHandle> outer, inner, other;
  h.render([&](ViewContext& cx) {
    outer = cx.use_focus_handle("outer");
    inner = cx.use_focus_handle("inner");
    other = cx.use_focus_handle("other");
    return div()
        .child(div().id("outer").track_focus(*outer).child(div().id("inner").track_focus(*inner)))
        .child(div().id("other").track_focus(*other))
        .into_any_element();
  });
  focus(h.window(), *inner);
  h.run_until_idle();
  // Containment includes the element itself and its ancestors, whereas is_focused below is true
  // only for the element that holds the focus.
  EXPECT_TRUE(contains_focused(h.window(), *outer));
  EXPECT_TRUE(contains_focused(h.window(), *inner));
  EXPECT_FALSE(contains_focused(h.window(), *other));
  EXPECT_FALSE(is_focused(h.window(), *outer));
  EXPECT_FALSE(focus_visible(h.window()));  // focus set by code, no key yet
}

}  // namespace
}  // namespace ui
