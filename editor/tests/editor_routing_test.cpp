// The one-shot callbacks through which views and jobs reach the editor: the call-once entry, the
// deferred editor call, the two halves of an export's progress and the main thread of job threads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "editor/routing/app_main_thread.h"
#include "editor/routing/call_once.h"
#include "editor/routing/defer_editor_call.h"
#include "editor/routing/export_progress.h"
#include "editor/tests/editor_doubles.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

TEST(CallOnceTest, RunsTheBodyOnceThenReleasesItsCaptures) {
  auto captured = std::make_shared<int>(7);
  const std::weak_ptr<int> watch = captured;
  std::vector<int> seen;
  CallOnce entry([&seen, captured = std::move(captured)](int argument) { seen.push_back(*captured + argument); });
  EXPECT_FALSE(watch.expired()) << "held until called";
  entry(1);
  EXPECT_TRUE(watch.expired());
  entry(2);
  EXPECT_EQ(seen, (std::vector<int>{8}));
}

TEST(DeferEditorCallTest, RunsAfterTheUpdateInTheWindowItWasMadeIn) {
  EditorFixture f;
  std::vector<std::string> order;
  f.update([&](Editor&, EditorContext& cx) {
    defer_editor_call(cx.app(), f.read().window, cx.weak_entity(),
                      [&order](Editor&, EditorContext&, ui::Window& w) { order.push_back(fmt::format("ran in {}", w.handle().id)); });
    order.push_back("update ends");
  });
  f.settle();
  EXPECT_EQ(order, (std::vector<std::string>{"update ends", fmt::format("ran in {}", f.read().window.id)}));
}

TEST(DeferEditorCallTest, AGoneEditorOrWindowReleasesTheOperationUnrun) {
  for (const bool window_gone : {false, true}) {
    EditorFixture f;
    ui::Entity<Editor> loose = f.h.app().new_entity<Editor>();
    const ui::WeakEntity<Editor> weak = window_gone ? f.editor.downgrade() : loose.downgrade();
    const ui::WindowHandle window = window_gone ? ui::WindowHandle{9999} : f.read().window;
    auto payload = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = payload;
    bool ran = false;
    f.h.app().update([&](ui::App& app) {
      defer_editor_call(app, window, weak, [&ran, payload = std::move(payload)](Editor&, EditorContext&, ui::Window&) { ran = true; });
      loose = {};
    });
    f.settle();
    EXPECT_FALSE(ran) << window_gone;
    EXPECT_TRUE(watch.expired()) << window_gone;
  }
}

// A job thread keeps the main thread for longer than any one editor's window and app.
TEST(AppMainThreadTest, AJobsWorkRunsOnTheRunningAppsMainThreadAndIsDroppedOnceItHasGone) {
  doc::jobs::MainThread& main_thread = app_main_thread();
  std::vector<std::thread::id> ran_on;
  {
    EditorFixture f;
    std::thread job([&] { main_thread.post([&] { ran_on.push_back(std::this_thread::get_id()); }); });
    job.join();
    EXPECT_TRUE(ran_on.empty());
    f.settle();
    EXPECT_EQ(ran_on, std::vector<std::thread::id>{std::this_thread::get_id()});
  }
  std::thread late_job([&] { main_thread.post([&] { ran_on.push_back(std::this_thread::get_id()); }); });
  late_job.join();
  EXPECT_EQ(ran_on.size(), 1u);
}

TEST(ExportProgressTest, OnePhaseAsItIsOrTwoHalvesWithStems) {
  std::vector<float> reported;
  const engine::RenderProgress report = [&](float p) {
    reported.push_back(p);
    return p < 0.9f;
  };
  EXPECT_TRUE(export_progress_first_half(report, false)(0.3f));
  EXPECT_TRUE(export_progress_first_half(report, true)(0.3f));
  EXPECT_TRUE(export_progress_second_half(report)(0.3f));
  EXPECT_FALSE(export_progress_second_half(report)(1.0f)) << "the answer passes unchanged";
  ASSERT_EQ(reported.size(), 4u);
  EXPECT_FLOAT_EQ(reported[0], 0.3f);
  EXPECT_FLOAT_EQ(reported[1], 0.15f);
  EXPECT_FLOAT_EQ(reported[2], 0.65f);
  EXPECT_FLOAT_EQ(reported[3], 1.0f);
  EXPECT_FALSE(export_progress_first_half({}, true));
  EXPECT_FALSE(export_progress_second_half({}));
}

}  // namespace
}  // namespace sound_app::editor
