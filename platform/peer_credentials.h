#pragma once

// Who is at the other end of a connected local socket, and which program a
// process runs. Errors are errno values.

#include <sys/types.h>

#include <expected>
#include <string>

namespace platform {

struct PeerCredentials {
  uid_t uid;  // the peer's effective user id
  pid_t pid;  // its process id
};

// Linux: SO_PEERCRED, uid and pid in one query. macOS: getpeereid and LOCAL_PEERPID.
[[nodiscard]] std::expected<PeerCredentials, int> peer_credentials(int socket);

// The path of the executable that process `pid` runs, as the system reports it
// (Linux: the link /proc/<pid>/exe; macOS: proc_pidpath), at most 4096 bytes.
[[nodiscard]] std::expected<std::string, int> process_executable(pid_t pid);

// The same for this process.
[[nodiscard]] std::expected<std::string, int> current_executable();

}  // namespace platform
