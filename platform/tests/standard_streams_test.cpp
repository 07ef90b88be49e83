/*
 * Checks what prepare_standard_streams does to closed and to open standard streams. Each body runs
 * in a child process through EXPECT_EXIT, so closing streams and changing signal handling do not
 * reach the test runner, and the exit code carries the verdict.
 */
#include "platform/standard_streams.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>

namespace platform {
namespace {

// Resolves the descriptor through /proc. For a closed descriptor the link cannot be read, the path
// comes back empty and the result is false.
bool is_dev_null(int fd) {
  std::error_code error;
  return std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(fd), error) == "/dev/null";
}

TEST(StandardStreamsDeathTest, ClosedStreamsBecomeDevNullAndSigpipeIsIgnored) {
  EXPECT_EXIT(
      {
        ::close(STDIN_FILENO);
        ::close(STDOUT_FILENO);
        prepare_standard_streams();
        struct sigaction action {};
        ::sigaction(SIGPIPE, nullptr, &action);
        // A file opened now must not land on a standard descriptor.
        const int later = ::open("/dev/null", O_RDONLY);
        const bool ok = is_dev_null(STDIN_FILENO) && is_dev_null(STDOUT_FILENO) &&
                        action.sa_handler == SIG_IGN && later > STDERR_FILENO;
        std::_Exit(ok ? 0 : 1);
      },
      ::testing::ExitedWithCode(0), "");
}

// The child exits with 2 when the pipe cannot be made, 1 when standard output was replaced by
// /dev/null, and 0 when the pipe is still in place.
TEST(StandardStreamsDeathTest, OpenStreamsAreLeftAlone) {
  EXPECT_EXIT(
      {
        int pipe_fds[2];
        if (::pipe(pipe_fds) != 0) std::_Exit(2);
        ::dup2(pipe_fds[1], STDOUT_FILENO);
        prepare_standard_streams();
        std::_Exit(is_dev_null(STDOUT_FILENO) ? 1 : 0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace platform
