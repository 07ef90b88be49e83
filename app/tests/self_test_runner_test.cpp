/*
 * Feeds stub checks and scripted clock readings to the self-test runner and compares the whole
 * report text, then publishes ready-made reports into real pipes and looks at the bytes and the
 * exit status. The runner tests set the application's descriptor before each test. The publishing
 * tests write first and read afterwards: a pipe is drained by closing its write end, so nothing
 * can be published to it after that.
 */
#include "app/self_test_runner.h"

#include <fcntl.h>
#include <unistd.h>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "app/orvandel_app.h"
#include "base/testing/file_test_folder.h"

namespace sound_app::app {
namespace {

// Moves on by the next of its steps at every monotonic reading.
class SteppingClock final : public base::Clock {
 public:
  explicit SteppingClock(std::vector<std::chrono::microseconds> steps) : steps_(std::move(steps)) {}
  std::chrono::steady_clock::time_point monotonic_now() const override {
    // Once the steps are used up the clock stands still, so a clock made without steps gives each
    // check 0 ms.
    if (next_ < steps_.size()) {
      now_ += steps_[next_++];
    }
    return now_;
  }
  std::chrono::system_clock::time_point wall_now() const override { return {}; }

 private:
  std::vector<std::chrono::microseconds> steps_;
  // Both are mutable because a reading is const for its callers and still has to move the clock
  // on.
  mutable std::size_t next_ = 0;
  mutable std::chrono::steady_clock::time_point now_{std::chrono::hours(1)};
};

std::vector<SelfTestCheck> passing_checks() {
  std::vector<SelfTestCheck> checks;
  // The order matters to the tests that replace single checks by index: 1 is "two", 4 is "five"
  // and 6 is "seven".
  for (const char* name : {"one", "two", "three", "four", "five", "six", "seven", "eight"}) {
    checks.push_back({name, [] { return CheckResult{}; }});
  }
  return checks;
}

std::string header() {
  // Name and version are spelled out, so a new version has to be entered here as well; system and
  // processor are asked for, so that the line fits the machine the test runs on.
  return fmt::format("Orvandel 1.2.1 self-test on {} {}\n", operating_system_name(), processor_name());
}

class SelfTestRunnerTest : public ::testing::Test {
 protected:
  void SetUp() override { shell::set_app(orvandel_app()); }
};

TEST_F(SelfTestRunnerTest, AllPassingGiveTenLinesWithFlooredTimes) {
  using std::chrono::microseconds;
  // Each check starts at a reading and ends 2.9 ms later: 2 ms is reported.
  std::vector<microseconds> steps;
  // Two steps for each check: 500 µs pass up to its start reading and 2999 µs up to its end
  // reading. Rounding to the nearest would print 3 ms. The pairs hold as long as the runner reads
  // the clock exactly twice per check; one more reading would shift all later times.
  for (int i = 0; i < 8; ++i) {
    steps.push_back(microseconds(500));
    steps.push_back(microseconds(2999));
  }
  const SteppingClock clock(steps);
  const SelfTestReport report = run_self_test_checks(passing_checks(), clock);
  std::string expected = header();
  for (const char* name : {"one", "two", "three", "four", "five", "six", "seven", "eight"}) {
    expected += fmt::format("PASS  {} (2 ms)\n", name);
  }
  expected += "8 of 8 checks passed\n";
  EXPECT_EQ(report.text, expected);
  EXPECT_EQ(report.failed, 0);
#ifdef __APPLE__
  EXPECT_EQ(operating_system_name(), "macos");
#else
  EXPECT_EQ(operating_system_name(), "linux");
#endif
}

TEST_F(SelfTestRunnerTest, FailingAndThrowingChecksAreReportedAndTheRunGoesOn) {
  std::vector<SelfTestCheck> checks = passing_checks();
  // Three ways to fail: a returned message, a thrown std::exception whose what() becomes the
  // message, and a thrown int. The int carries no text, so its line ends in a fixed sentence. The
  // checks after each failure still run.
  checks[1].run = [] { return CheckResult(std::unexpected(std::string("peak: 0.4 instead of 0.5"))); };
  checks[4].run = []() -> CheckResult { throw std::runtime_error("the decoder gave up"); };
  checks[6].run = []() -> CheckResult { throw 7; };
  const SteppingClock clock({});
  const SelfTestReport report = run_self_test_checks(checks, clock);
  EXPECT_EQ(report.text, header() +
                             "PASS  one (0 ms)\n"
                             "FAIL  two (0 ms): peak: 0.4 instead of 0.5\n"
                             "PASS  three (0 ms)\n"
                             "PASS  four (0 ms)\n"
                             "FAIL  five (0 ms): the decoder gave up\n"
                             "PASS  six (0 ms)\n"
                             "FAIL  seven (0 ms): the check stopped with an unexpected error\n"
                             "PASS  eight (0 ms)\n"
                             "5 of 8 checks passed\n");
  EXPECT_EQ(report.failed, 3);
}

class PublishReportTest : public base::testing::FileTestFolder {
 protected:
  void SetUp() override {
    // The base class goes first because the tests take their report paths from its folder. In each
    // pair, index 0 is the read end and index 1 the write end.
    FileTestFolder::SetUp();
    ASSERT_EQ(::pipe(out_), 0);
    ASSERT_EQ(::pipe(err_), 0);
  }
  void TearDown() override {
    for (int fd : {out_[0], out_[1], err_[0], err_[1]}) {
      if (fd >= 0) ::close(fd);
    }
    FileTestFolder::TearDown();
  }
  // Reads a pipe to its end. The write end has to be closed first, since read reports the end only
  // when no writer is left and would otherwise wait forever. Setting the caller's descriptor to -1
  // keeps TearDown from closing it a second time.
  static std::string drain(int& read_fd, int& write_fd) {
    ::close(write_fd);
    write_fd = -1;
    std::string text;
    char buffer[4096];
    ssize_t count;
    // Zero is the end of the pipe and a negative count an error; both end the loop with the text
    // read so far.
    while ((count = ::read(read_fd, buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
  }
  // -1 marks an end that is not open. TearDown also runs when a pipe call in SetUp has failed, and
  // then skips these.
  int out_[2] = {-1, -1};
  int err_[2] = {-1, -1};
};

TEST_F(PublishReportTest, StdoutAndTheFileGetTheSameBytesAndTheStatusFollowsTheChecks) {
  const SelfTestReport passed{"all good\n", 0};
  EXPECT_EQ(publish_self_test_report(passed, path("report.txt").string(), out_[1], err_[1]), 0);
  EXPECT_EQ(read_text(path("report.txt")), "all good\n");
  const SelfTestReport failed{"one failed\n", 1};
  // The same path again: the file ends up with the second report alone, while the pipe collects
  // both. One failed check turns the status from 0 to 1.
  EXPECT_EQ(publish_self_test_report(failed, path("report.txt").string(), out_[1], err_[1]), 1);
  EXPECT_EQ(read_text(path("report.txt")), "one failed\n");
  EXPECT_EQ(drain(out_[0], out_[1]), "all good\none failed\n");
  EXPECT_EQ(drain(err_[0], err_[1]), "");
}

TEST_F(PublishReportTest, AnUnwritableReportFileIsNamedOnStderrAfterTheFullReport) {
  // The folder "missing" is never made, so opening the file fails with error 2. The status is 1
  // although no check failed.
  const std::string target = path("missing/report.txt").string();
  EXPECT_EQ(publish_self_test_report({"all good\n", 0}, target, out_[1], err_[1]), 1);
  EXPECT_EQ(drain(out_[0], out_[1]), "all good\n");
  EXPECT_EQ(drain(err_[0], err_[1]),
            fmt::format("the report could not be written to {}: No such file or directory (os error 2)\n",
                        target));
}

// Writing to a pipe without a reader raises SIGPIPE, which would end the test process. Once the
// signal is ignored, the write fails with error 32 instead and can be reported. No report file is
// asked for here.
TEST_F(PublishReportTest, AStdoutThatCannotBeWrittenEndsWithItsErrorOnStderr) {
  ::signal(SIGPIPE, SIG_IGN);
  ::close(out_[0]);
  out_[0] = -1;
  EXPECT_EQ(publish_self_test_report({"all good\n", 0}, std::nullopt, out_[1], err_[1]), 1);
  EXPECT_EQ(drain(err_[0], err_[1]), "failed printing to stdout: Broken pipe (os error 32)\n");
}

}  // namespace
}  // namespace sound_app::app
