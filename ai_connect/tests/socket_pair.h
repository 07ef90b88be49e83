#pragma once

// A connected pair of local stream sockets for the tests.

#include <sys/socket.h>

#include <string_view>

#include "base/file.h"

namespace sound_app::ai_connect::testing {

struct SocketPair {
  base::File near;
  base::File far;
};

inline SocketPair make_socket_pair() {
  int fds[2] = {-1, -1};
  if (::socketpair(AF_UNIX, SOCK_STREAM, 0, fds) != 0) {
    return {};
  }
  return {base::File(fds[0]), base::File(fds[1])};
}

// Writes raw bytes to `socket`, as a peer that does not frame them would.
inline void send_raw(const base::File& socket, std::string_view bytes) {
  std::size_t sent = 0;
  while (sent < bytes.size()) {
    const ssize_t n = ::send(socket.fd(), bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n <= 0) {
      return;
    }
    sent += static_cast<std::size_t>(n);
  }
}

// The four prefix bytes of a body of `length` bytes.
inline std::string prefix_of(std::uint32_t length) {
  return {static_cast<char>(length >> 24), static_cast<char>(length >> 16), static_cast<char>(length >> 8),
          static_cast<char>(length)};
}

inline std::string framed(std::string_view body) {
  return prefix_of(static_cast<std::uint32_t>(body.size())) + std::string(body);
}

}  // namespace sound_app::ai_connect::testing
