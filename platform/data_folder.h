#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class OsFamily { MacOs, Linux };

// The value of an environment variable, or nothing when it is unset.
using EnvironmentLookup = std::function<std::optional<std::string>(std::string_view name)>;
// The home folder that the user database gives for the process's user, if any.
using UserDatabaseHome = std::function<std::optional<std::string>()>;

// The per-user folder under which the application keeps its data folder (the
// caller joins the folder's own name): on macOS `$HOME/Library/Application
// Support`; on Linux `$XDG_DATA_HOME` when it is set, not empty and absolute,
// else `$HOME/.local/share`. The home is HOME when it is not empty, else the
// user database's entry; without a home there is no folder. Builds the path
// only; creates nothing.
std::optional<std::filesystem::path> data_folder_root(OsFamily os,
                                                      const EnvironmentLookup& environment,
                                                      const UserDatabaseHome& user_home);

// The same for this process: its platform, environment and user database.
std::optional<std::filesystem::path> data_folder_root();

}  // namespace platform
