/*
 * Exercises the logging macros, the logger and maximum level they share across the process, and
 * the logger that writes to standard error. A record has to pass the maximum level and then the
 * logger's own filter before its text is formatted. Since logger and level outlive a single test,
 * LogTest swaps in a capturing logger and puts the old state back afterwards, which the default
 * logger test further down relies on. The install test replaces its own logger at the end for the
 * same reason.
 */
#include "base/log.h"

#include <gtest/gtest.h>

#include "base/tests/counted_format.h"

#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace base::log {
namespace {

// Keeps the lines it is given; refuses one target to show the logger's filter.
class CapturingLogger final : public Logger {
 public:
  bool enabled(Level, std::string_view target) const override { return target != "muted"; }
  void log(const Record& record) override {
    // Several threads may log at once, and unguarded push_back calls on one vector would be a data
    // race.
    const std::lock_guard lock(mutex_);
    // The finished text is stored, so nothing the record refers to has to outlive this call.
    lines_.push_back(record_text(record));
  }
  void flush() override {}
  std::vector<std::string> lines() const {
    // The lock covers the copying of the vector, and callers get that copy, which later records
    // cannot change. The mutex is mutable because this method is const.
    const std::lock_guard lock(mutex_);
    return lines_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

using base::testing::Counted;

class LogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // replace_logger hands back the logger it displaces, kept here for TearDown. GoogleTest makes
    // a new fixture object for each test, so capture_ starts without lines.
    previous_ = replace_logger(capture_);
    previous_level_ = max_level();
  }
  void TearDown() override {
    // Without this, later tests would log into a capture logger nobody reads, at whatever level
    // this test chose.
    replace_logger(previous_);
    set_max_level(previous_level_);
  }

  std::shared_ptr<CapturingLogger> capture_ = std::make_shared<CapturingLogger>();
  std::shared_ptr<Logger> previous_;
  Level previous_level_ = Level::Warn;
};

TEST_F(LogTest, RecordsAboveTheMaximumLevelAreNeitherEvaluatedNorFormatted) {
  set_max_level(Level::Warn);
  int formats = 0;
  int evaluations = 0;
  // Each call adds one and returns the new count, so it shows both whether the argument was
  // evaluated and, in the logged line, how often.
  const auto evaluate = [&evaluations] { return ++evaluations; };
  ORV_LOG_INFO("shell::run", "{} {}", Counted{&formats}, evaluate());
  ORV_LOG_DEBUG("shell::run", "{}", Counted{&formats});
  EXPECT_EQ(formats, 0);
  EXPECT_EQ(evaluations, 0);
  EXPECT_TRUE(capture_->lines().empty());

  // A record at exactly the maximum level passes. This is the first evaluation, hence the 1 in the
  // expected line.
  ORV_LOG_WARN("shell::run", "{} {}", Counted{&formats}, evaluate());
  EXPECT_EQ(formats, 1);
  EXPECT_EQ(capture_->lines(), std::vector<std::string>{"[WARN shell::run] counted 1"});
}

TEST_F(LogTest, EveryLevelHasItsNameAndTheLoggerFiltersTargets) {
  set_max_level(Level::Trace);
  ORV_LOG_ERROR("a", "one");
  ORV_LOG_WARN("b", "two");
  ORV_LOG_INFO("c", "three");
  ORV_LOG_DEBUG("d", "four");
  ORV_LOG_TRACE("e", "five");
  int formats = 0;
  // The level lets this record through but the logger refuses its target. The count staying at 0
  // shows that the logger is asked before formatting.
  ORV_LOG_ERROR("muted", "{}", Counted{&formats});
  EXPECT_EQ(formats, 0);
  EXPECT_EQ(capture_->lines(),
            (std::vector<std::string>{"[ERROR a] one", "[WARN b] two", "[INFO c] three",
                                      "[DEBUG d] four", "[TRACE e] five"}));
}

TEST_F(LogTest, RecordsFromManyThreadsAllArrive) {
  set_max_level(Level::Info);
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // t is captured by value because the loop goes on changing it while the thread runs.
    threads.emplace_back([t] {
      for (int i = 0; i < 100; ++i) {
        ORV_LOG_INFO("worker", "{} {}", t, i);
      }
    });
  }
  for (std::thread& thread : threads) {
    // All threads must be finished before the lines are counted: 4 threads with 100 records each
    // give 400.
    thread.join();
  }
  EXPECT_EQ(capture_->lines().size(), 400u);
}

TEST(StderrLoggerTest, WritesTheRecordAsOneLine) {
  StderrLogger logger;
  ::testing::internal::CaptureStderr();
  logger.log(Record{Level::Error, "shell::run", "startup failed"});
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[ERROR shell::run] startup failed\n");
}

TEST(DefaultLoggerTest, RecordsGoToStandardErrorUntilALoggerIsInstalled) {
  ::testing::internal::CaptureStderr();
  ORV_LOG_ERROR("shell::run", "startup {}", "failed");
  // The captured text must hold the error line alone, so this record has to be dropped by the
  // level in force by default.
  ORV_LOG_INFO("shell::run", "below the default level");
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[ERROR shell::run] startup failed\n");
}

TEST(LoggerInstallTest, InstallsOnceAndKeepsTheFirstLevel) {
  const auto first = std::make_shared<CapturingLogger>();
  ASSERT_TRUE(install_logger(first, Level::Debug));
  EXPECT_EQ(max_level(), Level::Debug);
  // The second install is refused as a whole: neither its logger nor its level takes effect, which
  // the level check and the record logged next confirm.
  EXPECT_FALSE(install_logger(std::make_shared<CapturingLogger>(), Level::Error));
  EXPECT_EQ(max_level(), Level::Debug);
  ORV_LOG_DEBUG("shell::run", "kept");
  EXPECT_EQ(first->lines(), std::vector<std::string>{"[DEBUG shell::run] kept"});
  // Installing works just once, so the shared state is reset through replace_logger and
  // set_max_level, which have no such limit.
  replace_logger(std::make_shared<StderrLogger>());
  set_max_level(Level::Warn);
}

}  // namespace
}  // namespace base::log
