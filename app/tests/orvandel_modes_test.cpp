// Runs the orvandel executable in its bridge and self-test modes and checks what
// each prints, writes and returns. The application mode runs an event loop and
// is covered on a fake framework instead.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/testing/temp_folder.h"

extern char** environ;

namespace sound_app::app {
namespace {

// A child that could not be started or was ended by a signal keeps the -1, which matches neither
// of the statuses the tests expect, 0 and 1.
struct Outcome {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Reads both pipes until they close, so neither can fill up and block the child.
void drain(int out_fd, int err_fd, Outcome& outcome) {
  // The two arrays run in step: slot 0 is standard output and slot 1 standard error, so the index
  // of a ready pipe also picks the string it fills.
  std::array<pollfd, 2> fds{{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&outcome.out, &outcome.err};
  int open_count = 2;
  while (open_count > 0) {
    // An interrupted wait has nothing to hand out, so the round starts again.
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      continue;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      // Any event leads to a read, not just POLLIN: a pipe whose writer has gone may report only a
      // hang-up, and the read of 0 bytes is what ends it.
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        // poll passes over negative descriptors, so the closed slot stays in the array while the
        // other pipe is still being read.
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

Outcome run_orvandel(const std::vector<std::string>& arguments, const std::filesystem::path& cwd,
                     bool close_stdout = false) {
  int out_pipe[2];
  int err_pipe[2];
  // O_CLOEXEC keeps the original pipe ends out of the started program. The copies that dup2 makes
  // below do not carry the flag, so they survive as its standard streams.
  EXPECT_EQ(::pipe2(out_pipe, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(err_pipe, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // With no descriptor 1 in the child, nobody holds the output pipe's write end once the parent
  // has closed its own. drain then meets the end at once and `out` stays empty.
  if (close_stdout) {
    posix_spawn_file_actions_addclose(&actions, STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  }
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
  // An empty input makes a mode that reads it end by itself; an inherited terminal could keep the
  // child waiting for ever.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  // The folder changes before the program is executed, so relative report paths such as "out.txt"
  // land in the test's folder.
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  std::vector<char*> argv;
  std::string program = ORVANDEL_BINARY;
  argv.push_back(program.data());
  // posix_spawn takes pointers to writable characters, while `arguments` is const. The pointers
  // lead into these copies, which must neither be resized nor destroyed before the spawn.
  std::vector<std::string> copies = arguments;
  for (std::string& argument : copies) {
    argv.push_back(argument.data());
  }
  argv.push_back(nullptr);

  Outcome outcome;
  pid_t child = -1;
  const int spawned = ::posix_spawn(&child, program.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(out_pipe[1]);
  ::close(err_pipe[1]);
  EXPECT_EQ(spawned, 0) << program;
  // The parent's write ends must be closed by now, as an open one would keep the pipes from ever
  // reporting their end. Draining also comes before waitpid: a child blocked on a full pipe would
  // never exit.
  drain(out_pipe[0], err_pipe[0], outcome);
  int status = 0;
  if (spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    outcome.exit_status = WEXITSTATUS(status);
  }
  return outcome;
}

// A fresh working folder with an empty home, so that a test sees whether a
// mode leaves anything in the data folder.
class OrvandelBinaryTest : public ::testing::Test {
 protected:
  // The variables are set in the test's own process and reach the child through `environ`.
  // XDG_DATA_HOME is removed because it could lead the data folder away from the empty home.
  void SetUp() override {
    std::filesystem::create_directories(folder_ / "home");
    ::setenv("HOME", (folder_ / "home").c_str(), 1);
    ::unsetenv("XDG_DATA_HOME");
  }

  // Members are initialised in the order of declaration, so temporary_ must stay above folder_,
  // which reads its path.
  base::testing::TempFolder temporary_;
  const std::filesystem::path folder_ = temporary_.path();
};

// The version is part of the compared text, so a new version number has to be entered in both
// branches.
std::string expected_header() {
#ifdef __APPLE__
  return "Orvandel 1.2.1 self-test on macos x86_64\n";
#else
  return "Orvandel 1.2.1 self-test on linux x86_64\n";
#endif
}

// Counts newline characters, so a last line without one would be missed.
int count_lines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// Every check passes on the real subsystems: ten lines and status 0.
void expect_a_whole_report(const Outcome& outcome, const std::string& shown) {
  EXPECT_TRUE(outcome.out.starts_with(expected_header())) << shown << outcome.out;
  // The header, one line for each of the eight checks and the summary make ten.
  EXPECT_EQ(count_lines(outcome.out), 10) << shown << outcome.out;
  EXPECT_TRUE(outcome.out.ends_with("8 of 8 checks passed\n")) << shown << outcome.out;
  EXPECT_EQ(outcome.exit_status, 0) << shown;
}

TEST_F(OrvandelBinaryTest, CommandLineChoosesBridgeOrSelfTest) {
  struct ModeCase {
    std::vector<std::string> arguments;
    bool bridge;
    std::optional<std::string> report;
  };
  // The rows show that a leading --mcp wins over a later --selftest, that --selftest need not come
  // first, and that an empty name after it means no report file.
  const std::vector<ModeCase> cases = {
      {{"--mcp"}, true, std::nullopt},
      {{"--mcp", "--selftest"}, true, std::nullopt},
      {{"--mcp", "anything", "else"}, true, std::nullopt},
      {{"a.wav", "--selftest"}, false, std::nullopt},
      {{"--selftest", ""}, false, std::nullopt},
      {{"--selftest", "out.txt", "--selftest", "x"}, false, "out.txt"},
  };
  for (const ModeCase& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) {
      shown += " '" + argument + "'";
    }
    // A report left by an earlier row would hide that this one wrote none. Removing a file that
    // does not exist is no error.
    std::filesystem::remove(folder_ / "out.txt");
    const Outcome outcome = run_orvandel(c.arguments, folder_);
    if (c.bridge) {
      // The bridge serves its (empty) standard input and ends with it.
      EXPECT_EQ(outcome.exit_status, 0) << shown;
      EXPECT_EQ(outcome.out, "") << shown;
      EXPECT_EQ(outcome.err, "") << shown;
    } else {
      expect_a_whole_report(outcome, shown);
      EXPECT_EQ(outcome.err, "") << shown;
      EXPECT_EQ(std::filesystem::exists(folder_ / "out.txt"), c.report.has_value()) << shown;
      // Only the name after the first --selftest counts, so the last row writes out.txt and never
      // x.
      EXPECT_FALSE(std::filesystem::exists(folder_ / "x")) << shown;
      if (c.report) {
        std::ifstream in(folder_ / *c.report);
        const std::string written{std::istreambuf_iterator<char>(in), {}};
        EXPECT_EQ(written, outcome.out) << shown;
      }
    }
  }
  // Neither mode opens a log file or leaves anything in the data folder.
  EXPECT_TRUE(std::filesystem::is_empty(folder_ / "home"));
}

TEST_F(OrvandelBinaryTest, AReportInAMissingFolderIsPrintedThenNamedOnStderr) {
  // The folder "missing" is never created, so opening the report fails. The full report still goes
  // to standard output, and the failed write alone turns the status into 1.
  const Outcome outcome = run_orvandel({"--selftest", "missing/report.txt"}, folder_);
  EXPECT_TRUE(outcome.out.starts_with(expected_header()));
  EXPECT_EQ(count_lines(outcome.out), 10);
  // The message repeats the path as it was given, not made absolute.
  EXPECT_EQ(outcome.err,
            "the report could not be written to missing/report.txt: No such file or directory (os error 2)\n");
  EXPECT_EQ(outcome.exit_status, 1);
}

TEST_F(OrvandelBinaryTest, AClosedStdoutIsSurvivedAndTheReportStillWritten) {
  const Outcome outcome = run_orvandel({"--selftest", "out.txt"}, folder_, /*close_stdout=*/true);
  EXPECT_EQ(outcome.err, "");
  // Standard output is gone, so the file is the one place where the report can be checked.
  std::ifstream in(folder_ / "out.txt");
  const std::string written{std::istreambuf_iterator<char>(in), {}};
  EXPECT_TRUE(written.starts_with(expected_header()));
  EXPECT_EQ(count_lines(written), 10);
  EXPECT_TRUE(written.ends_with("8 of 8 checks passed\n")) << written;
  EXPECT_EQ(outcome.exit_status, 0);
}

}  // namespace
}  // namespace sound_app::app
