#pragma once

// A plain-HTTP listener on 127.0.0.1 that answers nothing: it counts the connections made to
// it and closes each at once, so a test can prove that a client never reached it.

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <thread>

#include "net/testing/loopback_socket.h"

namespace sound_app::net::testing {

class PlainListener {
 public:
  PlainListener();
  ~PlainListener();
  PlainListener(const PlainListener&) = delete;
  PlainListener& operator=(const PlainListener&) = delete;

  // "http://127.0.0.1:{port}{path}".
  std::string url(std::string_view path) const;
  std::size_t connections() const { return connections_.load(); }

 private:
  LoopbackSocket socket_;
  std::atomic<std::size_t> connections_{0};
  std::thread acceptor_;
};

}  // namespace sound_app::net::testing
