/*
 * Asks the kernel who holds the other end of a socket and which file a process runs, with one
 * branch per platform and errno values as errors.
 */
#include "platform/peer_credentials.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#ifdef __APPLE__
#include <libproc.h>
#include <sys/ucred.h>
#endif

namespace platform {

namespace {
constexpr std::size_t kPathBuffer = 4096;
}

std::expected<PeerCredentials, int> peer_credentials(int socket) {
#ifdef __APPLE__
  uid_t uid = 0;
  gid_t gid = 0;
  if (::getpeereid(socket, &uid, &gid) != 0) {
    return std::unexpected(errno);
  }
  // macOS needs a second query for the process id; if it fails, the user id already read is
  // dropped, so a result has both or is an error.
  pid_t pid = 0;
  socklen_t length = sizeof(pid);
  if (::getsockopt(socket, SOL_LOCAL, LOCAL_PEERPID, &pid, &length) != 0) {
    return std::unexpected(errno);
  }
  return PeerCredentials{uid, pid};
#else
  ucred credentials{};
  socklen_t length = sizeof(credentials);
  if (::getsockopt(socket, SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0) {
    return std::unexpected(errno);
  }
  return PeerCredentials{credentials.uid, credentials.pid};
#endif
}

std::expected<std::string, int> process_executable(pid_t pid) {
  // Neither call needs a terminated string: the buffer is filled first and then cut to the length
  // reported, as readlink writes no NUL.
  std::string path(kPathBuffer, '\0');
#ifdef __APPLE__
  const int length = ::proc_pidpath(pid, path.data(), static_cast<uint32_t>(path.size()));
#else
  const std::string link = "/proc/" + std::to_string(pid) + "/exe";
  const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
#endif
  if (length <= 0) {
    // A length of 0 is a failure too. ESRCH stands in when errno is 0, so the caller does not
    // receive an error that reads as success.
    return std::unexpected(errno != 0 ? errno : ESRCH);
  }
  path.resize(static_cast<std::size_t>(length));
  return path;
}

std::expected<std::string, int> current_executable() { return process_executable(::getpid()); }

}  // namespace platform
