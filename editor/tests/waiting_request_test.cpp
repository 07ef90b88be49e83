// A transcription's request that waits for its speech model: one question for many requests,
// each answered in the window that asked, and released unrun whenever it cannot go on.

#include "editor/tasks/waiting_request.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"
#include "speech/tests/model_fixtures.h"
#include "speech/tests/scripted_host.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;

// A request's operation that notes the window it ran in and holds a probe that shows when the
// operation has been released.
struct Probe {
  // Shared ownership serves as the signal: once `operation()` has moved this pointer out, only the
  // operation keeps the int alive, and `watch` expires with the operation's last copy. `watch` is
  // initialised from `held`, so it must be declared after it.
  std::shared_ptr<int> held = std::make_shared<int>(0);
  std::weak_ptr<int> watch = held;
  std::vector<ui::WindowId> ran_in;

  // Good for one call per probe, because the exchange leaves `held` null. The operation keeps a
  // pointer to the probe, so the probe must outlive any run of it.
  StepOperation operation() {
    return [this, held = std::exchange(held, nullptr)](Editor&, EditorContext&, ui::Window& window) {
      ran_in.push_back(window.handle().id);
    };
  }
  bool released() const { return watch.expired(); }
};

TEST(WaitingRequestTest, ReadyRunsAfterTheUpdateInTheWindowThatAsked) {
  EditorFixture f;
  Probe probe;
  const ui::WindowId window = f.read().window.id;
  f.update([&](Editor&, EditorContext& cx) {
    // The request is answered at once, while the editor is still being updated, so the run has to
    // be put off until that update has ended.
    waiting_request(cx.app(), cx.weak_entity(), probe.operation())(true, window);
    EXPECT_TRUE(probe.ran_in.empty()) << "not inside the update that called it";
  });
  f.settle();
  EXPECT_EQ(probe.ran_in, std::vector<ui::WindowId>{window});
  // Having run, the operation is let go as well, not kept for a second answer.
  EXPECT_TRUE(probe.released());
}

// In each case just one thing stands in the way, and the outcome is the same: no run, no notice,
// and nothing kept alive.
TEST(WaitingRequestTest, NotReadyAGoneWindowOrAGoneEditorReleaseTheOperationUnrun) {
  struct Case {
    std::string what;
    bool ready;
    bool window_gone;
    bool editor_gone;
  };
  for (const Case& c : std::vector<Case>{{"not ready", false, false, false},
                                         {"window gone", true, true, false},
                                         {"editor gone", true, false, true}}) {
    EditorFixture f;
    ui::Entity<Editor> loose = f.h.app().new_entity<Editor>();
    Probe probe;
    const ml::WaiterCallback request =
        waiting_request(f.h.app(), (c.editor_gone ? loose : f.editor).downgrade(), probe.operation());
    // Drops the only strong handle to the second editor, so in the "editor gone" case the weak
    // handle is dead before the answer arrives. The other cases point at the fixture's editor and
    // are unaffected.
    loose = {};
    // No window has the id 9999. The "editor gone" case is answered with a live window, so only
    // the editor is lacking.
    request(c.ready, c.window_gone ? 9999 : f.read().window.id);
    f.settle();
    EXPECT_TRUE(probe.ran_in.empty()) << c.what;
    EXPECT_TRUE(probe.released()) << c.what;
    EXPECT_TRUE(f.notices.shown.empty()) << c.what;
  }
}

TEST(WaitingRequestTest, TwoRequestsAskOnceAndCancelReleasesBothUnrun) {
  EditorFixture f;
  base::testing::TempFolder folder;
  ml::ModelCatalog catalog;
  catalog.model = {ml::testing::model_of("speech-small", {ml::testing::file_of("small.bin", "small")})};
  ml::ModelEnvironment environment;
  // The environment holds only a pointer, so the catalog is declared before the manager and
  // outlives it.
  environment.catalog = &catalog;
  environment.models_dir = folder.path();
  ml::testing::ScriptedHost host;
  host.open_windows = {f.read().window.id};
  ml::ModelManager manager(host, environment);

  Probe open_window;
  Probe closed_window;
  const ui::WindowId window = f.read().window.id;
  f.update([&](Editor&, EditorContext& cx) {
    manager.ask_to_download("speech-small", window, waiting_request(cx.app(), cx.weak_entity(), open_window.operation()));
    // Window 7 is not among the host's open windows. Its request still joins the question already
    // asked for this model.
    manager.ask_to_download("speech-small", 7, waiting_request(cx.app(), cx.weak_entity(), closed_window.operation()));
  });
  ASSERT_EQ(host.prompts.size(), 1u) << "one question for both";
  EXPECT_EQ(manager.waiter_count("speech-small"), 2u);
  // Answer 1 is the cancel: it ends the question and empties the list of waiters for both windows,
  // whichever of them showed the prompt.
  host.prompts[0].answered(1);
  f.settle();
  EXPECT_FALSE(manager.is_asking("speech-small"));
  EXPECT_EQ(manager.waiter_count("speech-small"), 0u);
  for (const Probe* probe : {&open_window, &closed_window}) {
    EXPECT_TRUE(probe->ran_in.empty());
    EXPECT_TRUE(probe->released());
  }
}

}  // namespace
}  // namespace sound_app::editor
