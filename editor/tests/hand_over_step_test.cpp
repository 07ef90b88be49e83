// The one-shot step that carries a payload into the editor inside a window update, and the
// window-bound hand-over built on it.

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include <fmt/format.h>

#include "base/testing/captured_log.h"
#include "editor/editor_tasks.h"
#include "editor/tasks/hand_over_step.h"
#include "editor/tasks/window_bound.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// Counts its own destruction, once, however often it is moved.
struct Probe {
  explicit Probe(int& destroyed) : destroyed(&destroyed) {}
  // Moving takes the counter out of the source, so the emptied probes left behind as a callback is
  // moved along add nothing when they die. Only the last holder counts.
  Probe(Probe&& other) noexcept : destroyed(std::exchange(other.destroyed, nullptr)) {}
  ~Probe() {
    if (destroyed) ++*destroyed;
  }
  int* destroyed;
};

// The result and the callback are checked apart because they can differ: in the third row the
// window is there but the weakly held editor is gone, so the step reports kStepRan while `ran`
// stays false.
TEST(HandOverStepTest, RunsOrReleasesThePayloadForEachWindowEditorAndForm) {
  struct Case {
    bool window;
    bool editor_alive;
    bool weak;
    std::uint8_t result;
    bool runs;
  };
  const Case cases[] = {
      {true, true, true, kStepRan, true},    {true, true, false, kStepRan, true},
      {true, false, true, kStepRan, false},  {true, false, false, kStepRan, true},  // the step holds it
      {false, true, true, kStepNotRun, false}, {false, true, false, kStepNotRun, false},
      {false, false, true, kStepNotRun, false}, {false, false, false, kStepNotRun, false},
  };
  for (const Case& c : cases) {
    const std::string name = fmt::format("window {} editor {} {}", c.window, c.editor_alive, c.weak ? "weak" : "reference");
    EditorFixture f;
    ui::Entity<Editor> editor = f.h.app().new_entity<Editor>();
    const StepEditor held = c.weak ? StepEditor(editor.downgrade()) : StepEditor(editor);
    // Dropping this handle releases the editor only in the weak form. In the reference form `held`
    // still owns it, which is why the fourth row expects the callback to run.
    if (!c.editor_alive) editor = {};
    int destroyed = 0;
    bool ran = false;
    HandOverStep step(held, [&ran, probe = Probe(destroyed)](Editor&, EditorContext&, ui::Window&) { ran = true; });
    const ui::WindowHandle window = c.window ? f.read().window : ui::WindowHandle{9999};
    // The emptied `step` stays in scope until the end of the iteration, so a count of 1 below
    // means the payload was released by the time hand_over returned, with or without a run.
    const auto result = hand_over(f.h.app(), window, std::move(step));
    // A missing window gives an error rather than a step result; value_or folds it into
    // kStepNotRun so that one column covers both, and the next check tells them apart.
    EXPECT_EQ(result.value_or(kStepNotRun), c.result) << name;
    EXPECT_EQ(result.has_value(), c.window) << name;
    if (!c.window) {
      EXPECT_EQ(result.error().message, "window not found") << name;
    }
    EXPECT_EQ(ran, c.runs) << name;
    EXPECT_EQ(destroyed, 1) << name;
  }
}

TEST(HandOverStepTest, TheCallbackRunsInsideTheWindowUpdateOnTheEditor) {
  EditorFixture f;
  f.open(testing::file_tab(10, "Take.wav"));
  std::string seen;
  const auto result = hand_over(f.h.app(), f.read().window,
                                HandOverStep(f.editor, [&](Editor& e, EditorContext& cx, ui::Window& w) {
                                  // The text is built from all three arguments, so the one
                                  // comparison below shows that the callback got the opened tab,
                                  // the right window and an app that was in the middle of an
                                  // update.
                                  seen = fmt::format("{} in window {} updating {}", e.tabs.at(0).name, w.handle().id,
                                                     cx.app().is_updating());
                                }));
  ASSERT_TRUE(result.has_value());
  EXPECT_EQ(seen, fmt::format("Take.wav in window {} updating true", f.read().window.id));
}

TEST(HandOverStepTest, TheWindowBoundHandOverNamesEachFailureAndReleasesThePayload) {
  struct Case {
    std::string what;
    std::string error;  // empty: it ran
  };
  const Case cases[] = {{"shown", ""},
                        {"editor gone", "entity released"},
                        {"in no window", "entity has no current window"},
                        {"its window closed", "window not found"}};
  for (const Case& c : cases) {
    EditorFixture f;
    // A second editor that no window shows. Left as it is, it gives the "no current window" case;
    // the branches below give it a window id that is not open, or drop it.
    ui::Entity<Editor> loose = f.h.app().new_entity<Editor>();
    ui::WeakEntity<Editor> weak = c.what == "in no window" ? loose.downgrade() : f.editor.downgrade();
    if (c.what == "its window closed") {
      loose.update(f.h.app(), [](Editor& e, EditorContext&) { e.window = ui::WindowHandle{9999}; });
      weak = loose.downgrade();
    }
    if (c.what == "editor gone") {
      // The weak handle has to be taken before the last strong one is dropped, since it is made
      // from that one.
      weak = loose.downgrade();
      loose = {};
    }
    int destroyed = 0;
    bool ran = false;
    const auto handed = hand_to_editor_window(
        f.h.app(), weak, [&ran, probe = Probe(destroyed)](Editor&, EditorContext&, ui::Window&) { ran = true; });
    EXPECT_EQ(handed ? std::string() : handed.error().message, c.error) << c.what;
    EXPECT_EQ(ran, c.error.empty()) << c.what;
    EXPECT_EQ(destroyed, 1) << c.what;
  }
}

TEST(HandOverStepTest, NoEditorWindowWhileTheAppQuits) {
  EditorFixture f;
  EXPECT_EQ(current_window_of(f.h.app(), f.editor), f.read().window);
  // The editor and its window are left untouched here, so quitting alone turns the answer into
  // nullopt.
  f.h.app().quit();
  EXPECT_EQ(current_window_of(f.h.app(), f.editor), std::nullopt);
}

// Results that come back once their editor has gone are dropped without a word.
TEST(HandOverStepTest, ResultsForAGoneEditorAreDroppedWithoutALogLineOrNotice) {
  EditorFixture f;
  base::testing::CapturedLog log(base::log::Level::Debug);
  ui::Entity<Editor> loose = f.h.app().new_entity<Editor>();
  int ran = 0;
  loose.update(f.h.app(), [&](Editor& e, EditorContext& cx) {
    // With a real window set, the window-bound task cannot fail for want of one; the editor's
    // absence is the only reason left for its result to be dropped.
    e.window = f.read().window;
    in_background_in_window(cx, [] { return 1; }, [&ran](Editor&, EditorContext&, int) { ++ran; });
    in_background(cx, [] { return 1; }, [&ran](Editor&, EditorContext&, int) { ++ran; });
  });
  // Both tasks were started while the editor lived. It goes before settle() lets their results
  // come back.
  loose = {};
  f.settle();
  EXPECT_EQ(ran, 0);
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(log.lines.empty()) << log.lines.front();
  EXPECT_TRUE(f.notice_texts().empty());
}

// The whole body, fixture included, runs in the death test's child process. The first call must
// return normally even with a null window; only the second may end the process with this message.
TEST(HandOverStepDeathTest, AStepRunTwiceEndsTheProcess) {
  EXPECT_DEATH(
      {
        EditorFixture f;
        HandOverStep step(f.editor, [](Editor&, EditorContext&, ui::Window&) {});
        (void)step(nullptr, f.h.app());
        (void)step(nullptr, f.h.app());
      },
      "a hand-over step ran twice");
}

}  // namespace
}  // namespace sound_app::editor
