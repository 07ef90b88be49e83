/*
 * Counts and closes connections on a thread that ends when the destructor's wake makes accept_next
 * return -1; the thread is the last member, so the socket and counter exist before it starts.
 */
#include "net/testing/plain_listener.h"

#include <unistd.h>

namespace sound_app::net::testing {

PlainListener::PlainListener()
    : acceptor_([this] {
        for (int fd = socket_.accept_next(); fd >= 0; fd = socket_.accept_next()) {
          connections_.fetch_add(1);
          ::close(fd);
        }
      }) {}

PlainListener::~PlainListener() {
  socket_.wake();
  acceptor_.join();
}

std::string PlainListener::url(std::string_view path) const {
  return "http://127.0.0.1:" + std::to_string(socket_.port()) + std::string(path);
}

}  // namespace sound_app::net::testing
