#pragma once

// Starting the application from the bridge when a call finds it not running.

#include <filesystem>
#include <optional>

namespace sound_app::ai_connect {

// The nearest folder at or above `executable` whose name ends in ".app" (a dot
// that is not its first character), the application bundle on macOS.
std::optional<std::filesystem::path> find_app_bundle(const std::filesystem::path& executable);

// Whether a process of this user runs `executable` as the application, that is
// with a first argument other than "--mcp". `processes` is the process table
// folder (/proc).
bool runs_as_app(const std::filesystem::path& executable, const std::filesystem::path& processes = "/proc");

// Starts the application: on macOS a found bundle through /usr/bin/open;
// otherwise this executable without arguments, detached in its own session
// with its standard streams on /dev/null, unless it runs already. Failures are
// ignored: the caller waits for the socket either way.
void start_app();

}  // namespace sound_app::ai_connect
