// An assistant tool's background measurement as a task: its answer comes back unchanged, and
// dropping the task gives the measurement up.

#include "ai_connect/job_relay.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "ui/test/harness.h"

namespace sound_app::ai {
namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;
using ai_connect::ToolReply;

// The reply goes to the caller's optional, which must outlive the task. It is set once the relay
// has finished, so an optional that is still empty means no answer was delivered.
ui::Task<void> keep(ui::Task<ToolReply> relay, std::optional<ToolReply>& answer) {
  answer = co_await relay;
}

TEST(JobRelayTest, TheJobsAnswerComesBackUnchanged) {
  ui::test::Harness h;
  const std::vector<ToolReply> answers = {
      ToolOutput{"Measured.", ai_connect::ToolData::of_text(R"({"integrated_lufs":-16.2})"), std::nullopt},
      ToolError{ToolErrorCode::InvalidArguments, "The mix is too quiet to measure."}};
  for (const ToolReply& expected : answers) {
    std::optional<ToolReply> answer;
    // `waiting` has to stay in scope while the queue runs, since dropping it would give the job up
    // before it answers.
    ui::Task<void> waiting = ui::spawn(h.app(), keep(ai_job_relay_task(h.app(), [expected] { return expected; }), answer));
    h.run_until_idle();
    ASSERT_TRUE(answer.has_value());
    EXPECT_TRUE(*answer == expected);
  }
}

TEST(JobRelayTest, DroppingTheTaskGivesTheMeasurementUp) {
  ui::test::Harness h;
  std::promise<void> go;
  std::atomic<bool> began{false};
  std::optional<ToolReply> answer;
  {
    ui::Task<void> waiting = ui::spawn(
        h.app(), keep(ai_job_relay_task(h.app(),
                                        [&began, released = go.get_future().share()] {
                                          // The loop below waits for this write, so the job has
                                          // finished with the reference to `began` before the
                                          // scope ends. `released` is the job's own copy of the
                                          // shared future.
                                          began = true;
                                          released.wait();
                                          return ToolReply(ToolOutput{"Measured.", {}, std::nullopt});
                                        }),
                      answer));
    // Gives the spawned task its turn. The loop then holds on until the job is running on its own
    // thread, so the closing brace drops a measurement in progress, not one that never began.
    h.app().run_posted();
    while (!began) std::this_thread::yield();
  }
  // Comes after the drop, so the job returns a reply when nobody is left to take it.
  go.set_value();
  h.run_until_idle();
  EXPECT_FALSE(answer.has_value()) << "the measurement that was given up tells nobody";
}

}  // namespace
}  // namespace sound_app::ai
