/*
 * Checks the lookup of a socket peer's identity and of executable paths, using the test process
 * itself as the known answer.
 */
#include "platform/peer_credentials.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>

namespace platform {
namespace {

TEST(PeerCredentials, NamesThisProcessAtTheOtherEndOfAPair) {
  int fds[2];
  ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM, 0, fds), 0);
  // One process created both ends, so the peer seen from either end is this process, with its
  // effective user id.
  auto peer = peer_credentials(fds[0]);
  ASSERT_TRUE(peer.has_value());
  EXPECT_EQ(peer->uid, ::geteuid());
  EXPECT_EQ(peer->pid, ::getpid());
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(PeerCredentials, FailsOnWhatIsNoSocket) {
  int fds[2];
  // A pipe end is a valid open descriptor, so the expected error is ENOTSOCK and not EBADF.
  ASSERT_EQ(::pipe(fds), 0);
  auto peer = peer_credentials(fds[0]);
  ASSERT_FALSE(peer.has_value());
  EXPECT_EQ(peer.error(), ENOTSOCK);
  ::close(fds[0]);
  ::close(fds[1]);
}

TEST(PeerCredentials, ExecutableOfThisProcessIsThisTestProgram) {
  auto path = current_executable();
  ASSERT_TRUE(path.has_value());
  EXPECT_EQ(std::filesystem::path(*path).filename(), "orv_platform_tests");
  // No process has the id -5, so the lookup must give an error.
  EXPECT_FALSE(process_executable(-5).has_value());
}

}  // namespace
}  // namespace platform
