#pragma once

// Local stream sockets named by a path, as both ends of AI Connect use them.

#include <chrono>
#include <expected>
#include <filesystem>

#include "base/file.h"
#include "base/io_error.h"

namespace sound_app::ai_connect {

// Connects to the socket at `path`. A path longer than the system's address
// field fails with ENAMETOOLONG rather than being cut.
[[nodiscard]] std::expected<base::File, base::IoError> connect_local(const std::filesystem::path& path);

// Binds a new socket to `path` and listens with the largest backlog.
[[nodiscard]] std::expected<base::File, base::IoError> listen_local(const std::filesystem::path& path);

// A connection waiting on `listener`, repeated while a signal interrupts.
[[nodiscard]] std::expected<base::File, base::IoError> accept_local(int listener);

// Limits how long a receive waits; zero waits without limit. Failures are ignored.
void set_receive_timeout(int socket, std::chrono::milliseconds timeout);

// Shuts both directions down, so a thread blocked on the socket returns.
void shut_down(int socket);

// A second descriptor of the same socket.
[[nodiscard]] std::expected<base::File, base::IoError> duplicate(int socket);

}  // namespace sound_app::ai_connect
