#include "ai_connect/peer_check.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "ai_connect/local_socket.h"
#include "ai_connect/tests/socket_pair.h"
#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"

namespace sound_app::ai_connect {
namespace {

TEST(PeerCheck, ClientNamesAreCleaned) {
  const struct {
    std::string name;
    std::string expected;
  } cases[] = {
      {"Claude", "Claude"},
      {std::string(70, 'a'), std::string(64, 'a')},
      {"\aCodex\n", "Codex"},
      {"   ", "AI"},
      {"\x01\x02\x1f", "AI"},
      {"", "AI"},
      {"a\u0085b\u009fc\u007f", "abc"},
      {std::string(63, 'x') + "  yz", std::string(63, 'x')},
      {"  Zoë  ", "Zoë"},
      {std::string(64, 'x') + "é", std::string(64, 'x')},
      {"\u00a0name\u3000", "name"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(sanitize_client_name(c.name), c.expected) << c.name;
  }
}

TEST(PeerCheck, PathsCompareByComponent) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"/usr/bin/orvandel", "/usr/bin/orvandel", true},
      {"/usr//bin/orvandel", "/usr/bin/orvandel", true},
      {"/usr/bin/orvandel/", "/usr/bin/orvandel", true},
      {"/usr/bin/orvandel", "/usr/bin/orvandel2", false},
      {"/usr/bin", "/usr/bin/orvandel", false},
      {"/opt/orvandel", "/usr/orvandel", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(same_components(c.a, c.b), c.same) << c.a << " " << c.b;
  }
}

TEST(PeerCheck, PeerCheckTable) {
  auto self = ExpectedProgram::current();
  ASSERT_TRUE(self.has_value());
  const struct {
    ExpectedProgram expected;
    uid_t own_uid;
    std::string outcome;
  } cases[] = {
      {*self, ::geteuid(), "ok"},
      {ExpectedProgram{self->path.parent_path() / "elsewhere"}, ::geteuid(),
       "the connection comes from another program"},
      {*self, ::geteuid() + 1, "the connection comes from another user"},
  };
  for (const auto& c : cases) {
    auto pair = testing::make_socket_pair();
    auto checked = check_peer(c.expected, pair.near.fd(), c.own_uid);
    EXPECT_EQ(checked ? std::string("ok") : peer_error_text(checked.error()), c.outcome);
  }
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  auto unidentified = check_peer(*self, fds[0]);
  ASSERT_FALSE(unidentified.has_value());
  EXPECT_EQ(peer_error_text(unidentified.error()),
            "the connecting program could not be identified: " + base::IoError::from_errno(ENOTSOCK).message());
  ::close(fds[0]);
  ::close(fds[1]);
}

// A child run by another user connects; each side sees the other as another user.
TEST(PeerCheck, AnotherUserIsRefusedBothWays) {
  if (::geteuid() != 0) {
    if (base::testing::running_under_ci()) {
      FAIL() << "CI runs this test as root";
    }
    GTEST_SKIP() << "needs root to run a child as another user";
  }
  base::testing::TempFolder folder;
  ::chmod(folder.path().c_str(), 0777);
  auto self = ExpectedProgram::current();
  ASSERT_TRUE(self.has_value());
  const std::filesystem::path socket_path = folder / "s";
  auto listener = listen_local(socket_path);
  ASSERT_TRUE(listener.has_value());
  ::chmod(socket_path.c_str(), 0777);
  int verdict[2];
  ASSERT_EQ(::pipe(verdict), 0);
  const pid_t child = ::fork();
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) {
      ::_exit(2);
    }
    auto connection = connect_local(socket_path);
    if (!connection) {
      ::_exit(3);
    }
    auto checked = check_peer(*self, connection->fd());
    const char seen = !checked && std::holds_alternative<PeerOtherUser>(checked.error()) ? 'u' : '?';
    if (::write(verdict[1], &seen, 1) != 1) {
      ::_exit(4);
    }
    ::_exit(0);
  }
  ::close(verdict[1]);
  auto accepted = accept_local(listener->fd());
  ASSERT_TRUE(accepted.has_value());
  auto checked = check_peer(*self, accepted->fd());
  ASSERT_FALSE(checked.has_value());
  EXPECT_EQ(peer_error_text(checked.error()), "the connection comes from another user");
  char seen = 0;
  EXPECT_EQ(::read(verdict[0], &seen, 1), 1);
  EXPECT_EQ(seen, 'u');
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  ::close(verdict[0]);
}

}  // namespace
}  // namespace sound_app::ai_connect
