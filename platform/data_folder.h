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

// The user's home folder: HOME when it is not empty, else the user database's
// entry; nothing without either.
std::optional<std::filesystem::path> home_folder(const EnvironmentLookup& environment,
                                                 const UserDatabaseHome& user_home);
std::optional<std::filesystem::path> home_folder();

// The per-user folder where other programs keep their settings: on macOS
// `$HOME/Library/Application Support`; on Linux `$XDG_CONFIG_HOME` when it is
// set, not empty and absolute, else `$HOME/.config`. Builds the path only.
std::optional<std::filesystem::path> config_folder_root(OsFamily os,
                                                        const EnvironmentLookup& environment,
                                                        const UserDatabaseHome& user_home);
std::optional<std::filesystem::path> config_folder_root();

// The process's environment and user database, for the functions above.
std::optional<std::string> process_environment(std::string_view name);
std::optional<std::string> process_user_home();

}  // namespace platform
