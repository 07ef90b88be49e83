// Runs the orvandel executable with the command lines that choose its process
// mode and checks what each mode prints and its exit status.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace sound_app::app {
namespace {

struct Outcome {
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Reads both pipes until they close, so neither can fill up and block the child.
void drain(int out_fd, int err_fd, Outcome& outcome) {
  std::array<pollfd, 2> fds{{{out_fd, POLLIN, 0}, {err_fd, POLLIN, 0}}};
  std::array<std::string*, 2> sinks{&outcome.out, &outcome.err};
  int open_count = 2;
  while (open_count > 0) {
    if (::poll(fds.data(), fds.size(), -1) < 0) {
      continue;
    }
    for (std::size_t i = 0; i < fds.size(); ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) {
        continue;
      }
      char buffer[4096];
      const ssize_t count = ::read(fds[i].fd, buffer, sizeof buffer);
      if (count > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(count));
      } else if (count == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open_count;
      }
    }
  }
}

Outcome run_orvandel(const std::vector<std::string>& arguments, const std::filesystem::path& cwd) {
  int out_pipe[2];
  int err_pipe[2];
  EXPECT_EQ(::pipe2(out_pipe, O_CLOEXEC), 0);
  EXPECT_EQ(::pipe2(err_pipe, O_CLOEXEC), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, out_pipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, err_pipe[1], STDERR_FILENO);
  posix_spawn_file_actions_addchdir_np(&actions, cwd.c_str());

  std::vector<char*> argv;
  std::string program = ORVANDEL_BINARY;
  argv.push_back(program.data());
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
  drain(out_pipe[0], err_pipe[0], outcome);
  int status = 0;
  if (spawned == 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    outcome.exit_status = WEXITSTATUS(status);
  }
  return outcome;
}

enum class Mode { Bridge, SelfTest, Application };

struct ModeCase {
  std::vector<std::string> arguments;
  Mode mode;
};

TEST(OrvandelModesTest, CommandLineChoosesTheModeAndItsExitStatus) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("orv-modes-" + std::to_string(::getpid()));
  std::filesystem::create_directories(folder / "some-folder");
  std::ofstream(folder / "notes.txt") << "notes";

  const std::vector<ModeCase> cases = {
      {{}, Mode::Application},
      {{"--mcp"}, Mode::Bridge},
      {{"--mcp", "--selftest"}, Mode::Bridge},
      {{"--mcp", "anything", "else"}, Mode::Bridge},
      {{"a.wav", "--selftest"}, Mode::SelfTest},
      {{"--selftest"}, Mode::SelfTest},
      {{"--selftest", ""}, Mode::SelfTest},
      {{"--selftest", "out.txt", "--selftest", "x"}, Mode::SelfTest},
      {{"x", "--mcp"}, Mode::Application},
      {{"-MCP"}, Mode::Application},
      {{"--Selftest"}, Mode::Application},
      {{"notes.txt", "missing.wav", "some-folder"}, Mode::Application},
      {{"--demo"}, Mode::Application},
  };
  for (const ModeCase& c : cases) {
    std::string shown;
    for (const std::string& argument : c.arguments) {
      shown += " '" + argument + "'";
    }
    const Outcome outcome = run_orvandel(c.arguments, folder);
    switch (c.mode) {
      case Mode::Application:
        EXPECT_EQ(outcome.exit_status, 0) << shown;
        EXPECT_EQ(outcome.out, "Orvandel 1.2.1\n") << shown;
        EXPECT_EQ(outcome.err, "") << shown;
        break;
      case Mode::Bridge:
        EXPECT_EQ(outcome.exit_status, 1) << shown;
        EXPECT_EQ(outcome.out, "") << shown;
        EXPECT_EQ(outcome.err, "the AI Connect bridge is not part of this build yet\n") << shown;
        break;
      case Mode::SelfTest:
        EXPECT_EQ(outcome.exit_status, 1) << shown;
        EXPECT_EQ(outcome.out, "") << shown;
        EXPECT_EQ(outcome.err, "the self test is not part of this build yet\n") << shown;
        break;
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace sound_app::app
