/*
 * Opens a listening socket on a port the system picks, and waits on it together with a pipe. wake
 * writes one byte that is never read, so the pipe stays readable and any later accept_next returns
 * -1 as well, even if wake came first.
 */
#include "net/testing/loopback_socket.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cerrno>

#include "base/panic_note.h"

namespace sound_app::net::testing {

LoopbackSocket::LoopbackSocket() {
  listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
      ::listen(listener_, 64) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0 ||
      ::pipe2(wake_pipe_, O_CLOEXEC) != 0) {
    base::fatal("the test server cannot listen");
  }
  port_ = ntohs(address.sin_port);
}

LoopbackSocket::~LoopbackSocket() {
  ::close(listener_);
  ::close(wake_pipe_[0]);
  ::close(wake_pipe_[1]);
}

int LoopbackSocket::accept_next() const {
  for (;;) {
    std::array<pollfd, 2> watched{{{listener_, POLLIN, 0}, {wake_pipe_[0], POLLIN, 0}}};
    if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR) {
      return -1;
    }
    // Checked before the listener, so a stop wins over connections still waiting in the queue.
    if (watched[1].revents != 0) {
      return -1;
    }
    // Also reached when a signal interrupts poll: both revents are still 0 then, and the wait
    // starts again.
    if ((watched[0].revents & POLLIN) == 0) {
      continue;
    }
    if (const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC); fd >= 0) {
      return fd;
    }
  }
}

void LoopbackSocket::wake() const {
  const char wake = 1;
  [[maybe_unused]] const auto written = ::write(wake_pipe_[1], &wake, 1);
}

}  // namespace sound_app::net::testing
