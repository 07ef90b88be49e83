/*
 * Runs the file logger against a pipe that stands in for standard error and a log folder inside a
 * fresh temporary one. A record passes the maximum level and the filter for HTTP targets, then
 * goes to standard error as it is and to app.log with a time in front. The tests read both ends
 * back and compare whole lines. Failures on one side, such as a missing folder, a closed pipe or
 * an unreadable time, must not stop the other. The maximum level is shared by the whole process,
 * so the fixture saves and restores it.
 */
#include "base/file_logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "base/tests/counted_format.h"

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "base/testing/file_test_folder.h"

namespace base::log {
namespace {

TEST(LogLevelSettingTest, NamesIgnoreAsciiCaseOnlyAndAnythingElseIsWarn) {
  // Only the case of ASCII letters is ignored. A name with a blank around it, an unknown name, an
  // empty one and an unset one all give Warn, as does the name whose first letter lies outside
  // ASCII.
  const std::vector<std::pair<std::optional<std::string_view>, Level>> cases = {
      {"error", Level::Error}, {"WARN", Level::Warn},    {"Info", Level::Info},
      {"Debug", Level::Debug}, {"tRaCe", Level::Trace},  {" warn", Level::Warn},
      {"debug ", Level::Warn}, {"verbose", Level::Warn}, {"", Level::Warn},
      {"\xc4\xb0nfo", Level::Warn}, {std::nullopt, Level::Warn},
  };
  // " warn" and "debug " are not trimmed: the first only looks like warn.
  EXPECT_EQ(level_from_setting("debug "), Level::Warn);
  for (const auto& [setting, level] : cases) {
    EXPECT_EQ(level_from_setting(setting), level) << setting.value_or("(unset)");
  }
}

TEST(LocalTimeTextTest, FormatsTheCivilTimeWithoutFractionOrZone) {
  ::setenv("TZ", "UTC", 1);
  ::tzset();
  // The zone was set to UTC just before, so the expected texts hold on a machine in any zone.
  EXPECT_EQ(local_time_text(0), "1970-01-01 00:00:00");
  EXPECT_EQ(local_time_text(1740837909), "2025-03-01 14:05:09");
  // 2^60 seconds is more than 36 billion years, and such a year does not fit the int of a struct
  // tm, so there is no text.
  EXPECT_EQ(local_time_text(std::int64_t{1} << 60), std::nullopt);
}

// Gives each test a pipe to pass as standard error, a path for the logs and a fixed clock.
class FileLoggerTest : public testing::FileTestFolder {
 protected:
  void SetUp() override {
    FileTestFolder::SetUp();
    ASSERT_EQ(::pipe(err_pipe_), 0);
    // Neither end blocks: a test reads what fits, and a full pipe counts as a
    // failed standard error.
    ::fcntl(err_pipe_[0], F_SETFL, O_NONBLOCK);
    ::fcntl(err_pipe_[1], F_SETFL, O_NONBLOCK);
    // Saved before a test changes it, so that TearDown can put it back for the tests that follow.
    previous_level_ = max_level();
  }
  void TearDown() override {
    set_max_level(previous_level_);
    ::close(err_pipe_[0]);
    if (err_pipe_[1] >= 0) {
      ::close(err_pipe_[1]);
    }
    FileTestFolder::TearDown();
  }

  // A time that never changes lets the tests compare complete log lines.
  FileLogger::TimeStamp fixed_stamp() {
    return [] { return std::optional<std::string>("2025-03-01 14:05:09"); };
  }
  // Takes out all that the pipe holds, so a second call returns only what was logged in between.
  // The loop ends when read() fails on the empty pipe; on a blocking descriptor it would wait
  // forever, because the write end is still open.
  std::string stderr_text() {
    std::string text;
    char buffer[65536];
    ssize_t count;
    while ((count = ::read(err_pipe_[0], buffer, sizeof buffer)) > 0) {
      text.append(buffer, static_cast<std::size_t>(count));
    }
    return text;
  }
  // The folder does not exist at first; opening the log file has to create it.
  std::filesystem::path logs() const { return path("logs"); }

  // Index 0 is the end the tests read from, and index 1 is the end given to the logger.
  int err_pipe_[2] = {-1, -1};
  Level previous_level_ = Level::Warn;
};

TEST_F(FileLoggerTest, WritesTheSameRecordToStandardErrorAndWithTheTimeToTheFile) {
  set_max_level(Level::Trace);
  FileLogger logger(err_pipe_[1], fixed_stamp());
  logger.open_log_file(logs());
  ASSERT_TRUE(logger.has_file());
  logger.log(Record{Level::Error, "shell::run", "startup failed"});
  EXPECT_EQ(stderr_text(), "[ERROR shell::run] startup failed\n");
  EXPECT_EQ(read_text(logs() / "app.log"), "2025-03-01 14:05:09 [ERROR shell::run] startup failed\n");

  struct stat info {};
  ASSERT_EQ(::stat((logs() / "app.log").c_str(), &info), 0);
  // The mask leaves only the permission bits. The file and its folder are open to their owner
  // alone.
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  ASSERT_EQ(::stat(logs().c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0700u);
}

TEST_F(FileLoggerTest, RealTimeStampsMatchTheLinePattern) {
  set_max_level(Level::Info);
  FileLogger logger(err_pipe_[1], [] { return local_time_text(::time(nullptr)); });
  logger.open_log_file(logs());
  logger.log(Record{Level::Info, "sound_app::app", "hello"});
  // The time is the real one here, so only its shape can be checked.
  const std::regex line(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2} \[INFO sound_app::app\] hello\n)");
  EXPECT_TRUE(std::regex_match(read_text(logs() / "app.log"), line)) << read_text(logs() / "app.log");
}

TEST_F(FileLoggerTest, HttpClientRecordsPassOnlyUpToInfo) {
  set_max_level(Level::Trace);
  FileLogger logger(err_pipe_[1], fixed_stamp());
  // The filter covers the target http itself and everything below it, for levels less severe than
  // Info.
  const std::vector<std::pair<std::string_view, Level>> dropped = {
      {"http", Level::Debug}, {"http::client::pool", Level::Trace}, {"http::proto", Level::Debug}};
  for (const auto& [target, level] : dropped) {
    EXPECT_FALSE(logger.enabled(level, target)) << target;
  }
  EXPECT_TRUE(logger.enabled(Level::Info, "http::client"));
  // These targets merely begin with the same letters. The filter must match a whole path segment,
  // not a plain prefix.
  EXPECT_TRUE(logger.enabled(Level::Debug, "https_probe"));
  EXPECT_TRUE(logger.enabled(Level::Trace, "httpx"));
  // log() applies the filter by itself, without a call to enabled() beforehand.
  logger.log(Record{Level::Debug, "http::client", "debug detail"});
  logger.log(Record{Level::Info, "http::client", "connected"});
  EXPECT_EQ(stderr_text(), "[INFO http::client] connected\n");
}

TEST_F(FileLoggerTest, TheMaximumLevelDropsLessSevereRecords) {
  set_max_level(Level::Warn);
  FileLogger logger(err_pipe_[1], fixed_stamp());
  logger.open_log_file(logs());
  logger.log(Record{Level::Info, "a", "not written"});
  logger.log(Record{Level::Warn, "a", "written"});
  EXPECT_EQ(stderr_text(), "[WARN a] written\n");
  EXPECT_EQ(read_text(logs() / "app.log"), "2025-03-01 14:05:09 [WARN a] written\n");
}

TEST_F(FileLoggerTest, OnlyALogLargerThanOneMebibyteIsRotatedAndOnlyWhenOpened) {
  std::filesystem::create_directories(logs());
  // The limit itself and one byte more, which are the last size that is kept and the first that is
  // rotated.
  for (const std::uint64_t size : {kLogRotationBytes, kLogRotationBytes + 1}) {
    write_text(logs() / "app.log", std::string(size, 'x'));
    // Written anew in each round: it must survive the first one, and in the second the rotated log
    // replaces it.
    write_text(logs() / "app.1.log", "older");
    FileLogger logger(err_pipe_[1], fixed_stamp());
    logger.open_log_file(logs());
    logger.log(Record{Level::Error, "t", "m"});
    const std::string line = "2025-03-01 14:05:09 [ERROR t] m\n";
    if (size == kLogRotationBytes) {
      EXPECT_EQ(read_text(logs() / "app.1.log"), "older");
      EXPECT_EQ(read_text(logs() / "app.log"), std::string(size, 'x') + line);
    } else {
      EXPECT_EQ(read_text(logs() / "app.1.log"), std::string(size, 'x'));
      EXPECT_EQ(read_text(logs() / "app.log"), line);
    }
    // Growing past the limit during the run rotates nothing.
    logger.log(Record{Level::Error, "t", std::string(kLogRotationBytes, 'y')});
    // In the second round app.log held just one short line, so the record of y letters alone takes
    // it past the limit.
    EXPECT_GT(std::filesystem::file_size(logs() / "app.log"), kLogRotationBytes);
  }
}

TEST_F(FileLoggerTest, WithoutAFolderOrAWritableOneOnlyStandardErrorIsWritten) {
  FileLogger without(err_pipe_[1], fixed_stamp());
  without.open_log_file(std::nullopt);
  EXPECT_FALSE(without.has_file());
  // An ordinary file stands where the parent folder should be, so the log folder cannot be
  // created.
  write_text(path("blocker"), "a file where the folder should be");
  FileLogger blocked(err_pipe_[1], fixed_stamp());
  blocked.open_log_file(path("blocker") / "logs");
  EXPECT_FALSE(blocked.has_file());
  blocked.log(Record{Level::Error, "t", "still shown"});
  EXPECT_EQ(stderr_text(), "[ERROR t] still shown\n");
}

TEST_F(FileLoggerTest, LinesOfEightThreadsStayWhole) {
  set_max_level(Level::Info);
  // Nobody empties the pipe while the threads run, and 8000 lines would fill it, so standard error
  // goes to /dev/null here.
  const int null_fd = ::open("/dev/null", O_WRONLY);
  FileLogger logger(null_fd, fixed_stamp());
  logger.open_log_file(logs());
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t) {
    // The logger is captured by reference and must outlive the threads, which the joins below
    // ensure. The thread number is copied, as t changes with the loop.
    threads.emplace_back([&logger, t] {
      for (int i = 0; i < 1000; ++i) {
        // Each thread pads its lines with its own letter, a for thread 0 up to h for thread 7, so
        // text mixed in from another thread can be recognised.
        logger.log(Record{Level::Info, "worker", fmt::format("thread {} line {} {}", t, i,
                                                            std::string(100, 'a' + t))});
      }
    });
  }
  for (std::thread& thread : threads) {
    thread.join();
  }
  std::istringstream lines(read_text(logs() / "app.log"));
  std::string line;
  // Holds the line number expected next from each thread, starting at 0. Lines of different
  // threads may alternate freely, but those of one thread must stay in order.
  std::map<int, int> next_per_thread;
  int count = 0;
  const std::regex pattern(R"(2025-03-01 14:05:09 \[INFO worker\] thread (\d) line (\d+) ([a-h])+)");
  while (std::getline(lines, line)) {
    std::smatch match;
    ASSERT_TRUE(std::regex_match(line, match, pattern)) << line;
    const int thread = std::stoi(match[1]);
    EXPECT_EQ(std::stoi(match[2]), next_per_thread[thread]++);
    // The pattern accepts any mix of the letters a to h, so this is what shows that all 100 belong
    // to the thread named in the line.
    EXPECT_EQ(line.substr(line.size() - 100), std::string(100, static_cast<char>('a' + thread)));
    ++count;
  }
  EXPECT_EQ(count, 8000);
  ::close(null_fd);
}

using base::testing::Counted;

// The macros write to the logger of the process, so this test installs its own and puts the
// earlier one back before it checks the results.
TEST_F(FileLoggerTest, ARecordTheHttpFilterDropsIsNeverFormatted) {
  set_max_level(Level::Trace);
  auto logger = std::make_shared<FileLogger>(err_pipe_[1], fixed_stamp());
  const std::shared_ptr<Logger> previous = replace_logger(logger);
  int formats = 0;
  // The maximum level lets this one through, so only the logger's own filter can stop it. The
  // counter must not move until the Info record after it.
  ORV_LOG_DEBUG("http::client", "{}", Counted{&formats});
  ORV_LOG_INFO("http::client", "{}", Counted{&formats});
  replace_logger(previous);
  EXPECT_EQ(formats, 1);
  EXPECT_EQ(stderr_text(), "[INFO http::client] counted\n");
}

// SIGPIPE has to be ignored, because by default it ends the process before the write can return
// EPIPE.
TEST_F(FileLoggerTest, AClosedStandardErrorIsGivenUpAndTheFileStillGetsTheLine) {
  ::close(err_pipe_[0]);
  // Puts a valid descriptor back in the slot, since TearDown closes it again.
  err_pipe_[0] = ::open("/dev/null", O_RDONLY);
  // The read end is gone: every write to the pipe fails with EPIPE.
  ::signal(SIGPIPE, SIG_IGN);
  FileLogger logger(err_pipe_[1], fixed_stamp());
  logger.open_log_file(logs());
  logger.log(Record{Level::Error, "t", "first"});
  // The second record shows that the file goes on receiving lines after standard error has failed.
  logger.log(Record{Level::Error, "t", "second"});
  EXPECT_EQ(read_text(logs() / "app.log"),
            "2025-03-01 14:05:09 [ERROR t] first\n2025-03-01 14:05:09 [ERROR t] second\n");
}

TEST_F(FileLoggerTest, ATimeThatCannotBeReadStandsAsZerosAndLoggingGoesOn) {
  int calls = 0;
  // Only the first call yields no time, so the second record shows that one failure does not
  // affect later lines.
  FileLogger logger(err_pipe_[1], [&calls]() -> std::optional<std::string> {
    return ++calls == 1 ? std::nullopt : std::optional<std::string>("2025-03-01 14:05:09");
  });
  logger.open_log_file(logs());
  logger.log(Record{Level::Error, "t", "no time"});
  logger.log(Record{Level::Error, "t", "time again"});
  logger.flush();
  EXPECT_EQ(read_text(logs() / "app.log"),
            "0000-00-00 00:00:00 [ERROR t] no time\n2025-03-01 14:05:09 [ERROR t] time again\n");
}

}  // namespace
}  // namespace base::log
