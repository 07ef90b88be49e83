#pragma once

// The listening half of the loopback test servers: a socket on 127.0.0.1 at a port the
// system picks, with a pipe that wakes its accepting thread when the server stops.

#include <cstdint>

namespace sound_app::net::testing {

class LoopbackSocket {
 public:
  LoopbackSocket();
  ~LoopbackSocket();
  LoopbackSocket(const LoopbackSocket&) = delete;
  LoopbackSocket& operator=(const LoopbackSocket&) = delete;

  std::uint16_t port() const { return port_; }
  // The next connection, or -1 once wake() was called (or polling failed).
  int accept_next() const;
  // Makes accept_next return -1, from any thread.
  void wake() const;

 private:
  int listener_ = -1;
  int wake_pipe_[2] = {-1, -1};
  std::uint16_t port_ = 0;
};

}  // namespace sound_app::net::testing
