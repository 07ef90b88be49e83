/*
 * Opens, accepts and duplicates Unix domain stream sockets, each handed out as an owning
 * base::File, so an early return closes what was opened. Connecting and listening share one
 * preparation step, which checks the path before it creates a socket. The descriptors made here
 * are close-on-exec and do not leak into programs started later. Failures come back as IoError
 * taken from errno.
 */
#include "ai_connect/local_socket.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace sound_app::ai_connect {

namespace {

std::expected<sockaddr_un, base::IoError> address_of(const std::filesystem::path& path) {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  const std::string& text = path.native();
  // The path needs room for its terminating NUL as well, hence >= and not >. With Linux's 108-byte
  // field, 107 bytes fit and 108 are refused.
  if (text.size() >= sizeof(address.sun_path)) {
    return std::unexpected(base::IoError::from_errno(ENAMETOOLONG));
  }
  std::memcpy(address.sun_path, text.c_str(), text.size() + 1);
  return address;
}

std::expected<base::File, base::IoError> new_socket() {
#ifdef __APPLE__
  // macOS has no SOCK_CLOEXEC, so the flag is set in a second call. SO_NOSIGPIPE makes a write to
  // a closed peer fail with EPIPE instead of raising SIGPIPE.
  base::File socket(::socket(AF_UNIX, SOCK_STREAM, 0));
  if (socket.is_open()) {
    ::fcntl(socket.fd(), F_SETFD, FD_CLOEXEC);
    const int on = 1;
    ::setsockopt(socket.fd(), SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof(on));
  }
#else
  base::File socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
#endif
  if (!socket.is_open()) {
    return std::unexpected(base::IoError::last_os_error());
  }
  return socket;
}

struct Addressed {
  base::File socket;
  sockaddr_un address;
};

// A new socket and the address of `path`.
std::expected<Addressed, base::IoError> socket_for(const std::filesystem::path& path) {
  auto address = address_of(path);
  if (!address) {
    return std::unexpected(address.error());
  }
  auto socket = new_socket();
  if (!socket) {
    return std::unexpected(socket.error());
  }
  return Addressed{std::move(*socket), *address};
}

const sockaddr* as_sockaddr(const sockaddr_un& address) { return reinterpret_cast<const sockaddr*>(&address); }

}  // namespace

std::expected<base::File, base::IoError> connect_local(const std::filesystem::path& path) {
  auto target = socket_for(path);
  if (!target) {
    return std::unexpected(target.error());
  }
  while (::connect(target->socket.fd(), as_sockaddr(target->address), sizeof(target->address)) != 0) {
    if (errno != EINTR) {
      return std::unexpected(base::IoError::last_os_error());
    }
  }
  return std::move(target->socket);
}

std::expected<base::File, base::IoError> listen_local(const std::filesystem::path& path) {
  auto target = socket_for(path);
  if (!target) {
    return std::unexpected(target.error());
  }
  // bind creates the socket file and fails with EADDRINUSE when the path already exists. Nothing
  // here removes an old file, so that is up to the caller.
  if (::bind(target->socket.fd(), as_sockaddr(target->address), sizeof(target->address)) != 0 ||
      ::listen(target->socket.fd(), SOMAXCONN) != 0) {
    return std::unexpected(base::IoError::last_os_error());
  }
  return std::move(target->socket);
}

std::expected<base::File, base::IoError> accept_local(int listener) {
  while (true) {
#ifdef __APPLE__
    base::File connection(::accept(listener, nullptr, nullptr));
    if (connection.is_open()) {
      ::fcntl(connection.fd(), F_SETFD, FD_CLOEXEC);
      const int on = 1;
      ::setsockopt(connection.fd(), SOL_SOCKET, SO_NOSIGPIPE, &on, sizeof(on));
    }
#else
    base::File connection(::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC));
#endif
    if (connection.is_open()) {
      return connection;
    }
    if (errno != EINTR) {
      return std::unexpected(base::IoError::last_os_error());
    }
  }
}

void set_receive_timeout(int socket, std::chrono::milliseconds timeout) {
  timeval value{};
  value.tv_sec = static_cast<time_t>(timeout.count() / 1000);
  // The remainder goes into microseconds: 1500 ms becomes 1 s and 500000 us.
  value.tv_usec = static_cast<suseconds_t>((timeout.count() % 1000) * 1000);
  ::setsockopt(socket, SOL_SOCKET, SO_RCVTIMEO, &value, sizeof(value));
}

// This acts on the socket, not the descriptor: duplicates are shut down too, and the descriptor
// still has to be closed by its owner.
void shut_down(int socket) { ::shutdown(socket, SHUT_RDWR); }

std::expected<base::File, base::IoError> duplicate(int socket) {
  base::File copy(::fcntl(socket, F_DUPFD_CLOEXEC, 0));
  if (!copy.is_open()) {
    return std::unexpected(base::IoError::last_os_error());
  }
  return copy;
}

}  // namespace sound_app::ai_connect
