/*
 * Exercises the job list, the named threads that jobs run on and the channel that carries a job's
 * outcome to the main thread. A job reports progress by sending its id through a bounded channel
 * that the whole list shares, and its outcome travels separately through a channel of one slot. A
 * queued main thread takes the place of the real one, so a test decides when a delivery runs. The
 * tests about threads wait on a latch or on a log line, since a job thread cannot be joined.
 */
#include "speech/jobs/jobs.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <latch>
#include <thread>

#include "base/log.h"
#include "speech/jobs/job_thread.h"
#include "speech/jobs/outcome_channel.h"
#include "speech/tests/queued_main_thread.h"

namespace doc::jobs {
namespace {

// Takes the waiting ids in order and stops at the first empty answer without blocking, so it suits
// tests whose senders have already finished.
std::vector<std::uint64_t> drain(const NotifyReceiver& receiver) {
  std::vector<std::uint64_t> ids;
  while (auto id = receiver.try_receive()) {
    ids.push_back(*id);
  }
  return ids;
}

// Removes the second job while the first still runs, then adds another. It gets 3 and not the free
// 2, so an id held by older code cannot come to mean a different job.
TEST(JobsTest, IdsCountFromOneAndAreNeverReused) {
  Jobs jobs;
  EXPECT_EQ(jobs.add("a")->id(), 1u);
  const auto second = jobs.add("b");
  EXPECT_EQ(second->id(), 2u);
  second->finish(JobOutcome::done());
  jobs.remove_finished();
  EXPECT_EQ(jobs.snapshot().size(), 1u);
  EXPECT_EQ(jobs.add("c")->id(), 3u);
}

TEST(JobsTest, ProgressIsClampedAndOneAlwaysNotifies) {
  Jobs jobs;
  const auto job = jobs.add("job");
  const auto& sender = jobs.notify_sender();
  const struct {
    float value;
    float stored;
    bool notifies;
  } rows[] = {{-0.5F, 0.0F, false}, {1.7F, 1.0F, true}, {1.0F, 1.0F, true}, {0.5F, 0.5F, true}};
  // The rows use one job in turn, so each starts from the value the last one left. The value -0.5
  // is stored as 0 and changes nothing, so it stays silent. A second 1.0 changes nothing either
  // but still notifies. Going back to 0.5 is allowed.
  for (const auto& row : rows) {
    job->set_progress(sender, row.value);
    EXPECT_EQ(job->progress(), row.stored) << row.value;
    EXPECT_EQ(drain(jobs.notify_receiver()).size(), row.notifies ? 1u : 0u) << row.value;
  }
}

// A hundred steps of 0.001 reach 0.1, which is ten hundredths. Rounding in float can leave a step
// just short of a hundredth, so nine notifications are accepted as well.
TEST(JobsTest, SmallStepsNotifyEveryHundredth) {
  Jobs jobs;
  const auto job = jobs.add("job");
  for (int step = 1; step <= 100; ++step) {
    job->set_progress(jobs.notify_sender(), static_cast<float>(step) * 0.001F);
  }
  const std::size_t notifications = drain(jobs.notify_receiver()).size();
  EXPECT_GE(notifications, 9u);
  EXPECT_LE(notifications, 10u);
}

TEST(JobsTest, AFullChannelDropsWithoutWaiting) {
  Jobs jobs;
  const auto job = jobs.add("job");
  // Fills each slot. The next send must return false at once, because a job may not be held up by
  // a window that is slow to read. After draining there is room again.
  for (std::size_t i = 0; i < kNotificationSlots; ++i) {
    job->notify(jobs.notify_sender());
  }
  EXPECT_FALSE(jobs.notify_sender().try_send(job->id()));
  EXPECT_EQ(drain(jobs.notify_receiver()).size(), kNotificationSlots);
  EXPECT_TRUE(jobs.notify_sender().try_send(job->id()));
}

// The first job has already failed, and cancelling it sets its flag but leaves that outcome alone.
// The id 99 belongs to no job and is ignored.
TEST(JobsTest, CancelSetsOnlyTheFlag) {
  Jobs jobs;
  const auto first = jobs.add("first");
  const auto second = jobs.add("second");
  first->finish(JobOutcome::failed("broke"));
  jobs.cancel(first->id());
  jobs.cancel(99);
  EXPECT_TRUE(first->is_cancelled());
  EXPECT_FALSE(second->is_cancelled());
  EXPECT_EQ(first->outcome(), JobOutcome::failed("broke"));
}

// The second job changes before the first, yet the list keeps the order in which they were added.
TEST(JobsTest, SnapshotListsJobsInRegistrationOrder) {
  Jobs jobs;
  const auto first = jobs.add("first");
  const auto second = jobs.add("second");
  second->set_progress(jobs.notify_sender(), 0.25F);
  first->finish(JobOutcome::cancelled());
  const std::vector<JobSnapshot> expected{{"first", JobOutcome::cancelled(), 1, 0.0F},
                                          {"second", JobOutcome::running(), 2, 0.25F}};
  EXPECT_EQ(jobs.snapshot(), expected);
}

// The prefix takes 5 of the 15 bytes and leaves 10. Eight letters and a two-byte é fit exactly.
// With nine letters the é would end one byte too late, so it is dropped whole and the name has 14
// bytes.
TEST(JobThreadTest, NamesAreCutAtACharacterBoundary) {
  const std::pair<std::string, std::string> rows[] = {
      {"short", "job: short"},
      {"download speech-small", "job: download s"},
      {"abcdefghé", "job: abcdefghé"},     // exactly 15 bytes
      {"abcdefghiéz", "job: abcdefghi"},  // "é" would end at byte 16
  };
  for (const auto& [name, thread_name] : rows) {
    EXPECT_EQ(job_thread_name(name), thread_name) << name;
    EXPECT_LE(job_thread_name(name).size(), kThreadNameBytes);
  }
}

// The body asks the system about its own thread, so the test sees the settings in force and not
// merely those requested.
TEST(JobThreadTest, RunsTheBodyOnANamedThreadWithItsOwnStack) {
  std::latch finished(1);
  std::string name;
  std::size_t stack = 0;
  bool joinable = true;
  spawn_job_thread("download speech-best", [&] {
    std::array<char, 32> buffer{};
    pthread_getname_np(pthread_self(), buffer.data(), buffer.size());
    name = buffer.data();
    pthread_attr_t attributes;
    pthread_getattr_np(pthread_self(), &attributes);
    pthread_attr_getstacksize(&attributes, &stack);
    int detach_state = 0;
    pthread_attr_getdetachstate(&attributes, &detach_state);
    joinable = detach_state == PTHREAD_CREATE_JOINABLE;
    pthread_attr_destroy(&attributes);
    // Has to come last in the body. The test goes on from here, reads the variables and then
    // leaves their scope, so a later write would reach variables that are gone.
    finished.count_down();
  });
  finished.wait();
  EXPECT_EQ(name, "job: download s");
  // The system may round a stack size up, so a range is checked and not the exact number.
  EXPECT_GE(stack, kJobThreadStack);
  EXPECT_LT(stack, 2 * kJobThreadStack);
  EXPECT_FALSE(joinable);
}

// Collects log lines written on a job thread for a test that waits on its own thread. The mutex
// guards the list of lines.
class LockedLog final : public base::log::Logger {
 public:
  bool enabled(base::log::Level, std::string_view) const override { return true; }
  void log(const base::log::Record& record) override {
    {
      const std::lock_guard lock(mutex_);
      lines_.push_back(base::log::record_text(record));
    }
    // Called after the lock is released, so the woken test does not run straight into a mutex that
    // is still held.
    changed_.notify_all();
  }
  void flush() override {}
  // Returns the first line and leaves it in the list, even if it was logged before the call. After
  // 20 seconds without one it returns an empty text, so a missing line shows as a failed
  // comparison and not as a hang.
  std::string wait_for_line() {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, std::chrono::seconds(20), [&] { return !lines_.empty(); });
    return lines_.empty() ? std::string() : lines_.front();
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<std::string> lines_;
};

// Replaces the logger of the whole process and puts the previous one back afterwards, or later
// tests would go on logging into this one.
class JobThreadLogTest : public ::testing::Test {
 protected:
  void SetUp() override { previous_ = base::log::replace_logger(log_); }
  void TearDown() override { base::log::replace_logger(previous_); }
  std::shared_ptr<LockedLog> log_ = std::make_shared<LockedLog>();
  std::shared_ptr<base::log::Logger> previous_;
};

// Takes the place of pthread_create and starts nothing. On Linux EAGAIN is error 11, which is the
// number the expected log line ends with.
int refuse_to_start(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; }

TEST_F(JobThreadLogTest, AFailedStartLogsAndDropsTheBodySoItsOutcomeChannelCloses) {
  ml::testing::QueuedMainThread main_thread;
  auto [sender, receiver] = make_outcome_channel<JobOutcome>();
  bool ran = false;
  // The body owns the only sender. When the thread cannot start, dropping the body drops the
  // sender too and closes the channel, and the receiver learns of it as a failure instead of
  // waiting for ever.
  spawn_job_thread("x", [&ran, sender = std::move(sender)] { ran = sender.send(JobOutcome::done()); },
                   &refuse_to_start);
  EXPECT_EQ(log_->wait_for_line(),
            "[ERROR doc::jobs] could not start a job thread: Resource temporarily unavailable (os error 11)");
  std::optional<JobOutcome> delivered;
  recv_outcome<JobOutcome>(main_thread, std::move(receiver), [&](JobOutcome outcome) { delivered = outcome; });
  main_thread.run_pending();
  EXPECT_FALSE(ran);
  EXPECT_EQ(delivered, JobOutcome::failed("the job ended without a result"));
}

// An exception that leaves a thread's function would end the whole process, so it has to be caught
// around the body and logged with the thread's name.
TEST_F(JobThreadLogTest, AFailureEscapingTheBodyIsLogged) {
  spawn_job_thread("throws", [] { throw std::runtime_error("out of cheese"); });
  EXPECT_EQ(log_->wait_for_line(), "[ERROR doc::jobs] the job thread job: throws ended by a failure: out of cheese");
}

TEST(OutcomeChannelTest, DeliversTheOneResultOnTheMainThread) {
  ml::testing::QueuedMainThread main_thread;
  auto [sender, receiver] = make_outcome_channel<JobOutcome>();
  std::optional<JobOutcome> delivered;
  const std::thread::id test_thread = std::this_thread::get_id();
  recv_outcome<JobOutcome>(main_thread, std::move(receiver), [&](JobOutcome outcome) {
    EXPECT_EQ(std::this_thread::get_id(), test_thread);
    delivered = std::move(outcome);
  });
  std::thread job([sender = std::move(sender)] { EXPECT_TRUE(sender.send(JobOutcome::failed("no disk"))); });
  job.join();
  // The job has sent its outcome and ended by now, but nobody has run the main thread's queue, so
  // the callback must not have been called yet.
  EXPECT_FALSE(delivered.has_value()) << "only through the main thread";
  EXPECT_TRUE(main_thread.wait_and_run());
  EXPECT_EQ(delivered, JobOutcome::failed("no disk"));
}

// The channel holds one outcome. The second send has to wait until the first is taken, and both
// then arrive in order.
TEST(OutcomeChannelTest, TheSenderWaitsWhileFullAndDropsForAGoneReceiver) {
  auto [sender, receiver] = make_outcome_channel<JobOutcome>();
  ASSERT_TRUE(sender.send(JobOutcome::done()));
  std::atomic<bool> second_sent{false};
  // The thread gets a copy of the sender, because the original is used again at the end of the
  // test.
  std::thread second([&, copy = sender] {
    copy.send(JobOutcome::cancelled());
    second_sent = true;
  });
  EXPECT_EQ(receiver.try_take(), JobOutcome::done());
  second.join();
  EXPECT_TRUE(second_sent);
  EXPECT_EQ(receiver.try_take(), JobOutcome::cancelled());

  // Moving the receiver into an optional lets the test destroy it at a chosen point. The send
  // after that returns false and does not wait for room that will never come.
  std::optional<OutcomeReceiver<JobOutcome>> gone(std::move(receiver));
  gone.reset();
  EXPECT_FALSE(sender.send(JobOutcome::done()));
}

TEST(OutcomeChannelTest, AClosedEmptyChannelDeliversAFailure) {
  ml::testing::QueuedMainThread main_thread;
  std::optional<JobOutcome> delivered;
  {
    // The sender lives only inside this block, so leaving it closes the channel with nothing sent.
    // The one task then waiting on the main thread delivers the failure.
    auto [sender, receiver] = make_outcome_channel<JobOutcome>();
    recv_outcome<JobOutcome>(main_thread, std::move(receiver), [&](JobOutcome outcome) { delivered = outcome; });
  }
  EXPECT_EQ(main_thread.run_pending(), 1);
  EXPECT_EQ(delivered, JobOutcome::failed("the job ended without a result"));
}

}  // namespace
}  // namespace doc::jobs
