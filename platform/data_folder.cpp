/*
 * Works out per-user folders from an environment lookup and a user database lookup, both passed in
 * as functions. The data and config rules share user_folder_root and differ only in the XDG
 * variable and the Linux subfolder they hand it. The overloads without parameters supply this
 * process's own lookups and platform. A missing home travels up as an empty optional.
 */
#include "platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

namespace platform {

std::optional<std::filesystem::path> home_folder(const EnvironmentLookup& environment,
                                                 const UserDatabaseHome& user_home) {
  std::optional<std::string> home = environment("HOME");
  // An empty HOME counts as unset. The user database is asked only in that case, so its lookup
  // costs nothing when HOME is usable.
  if (!home || home->empty()) {
    home = user_home();
  }
  if (!home || home->empty()) {
    return std::nullopt;
  }
  return std::filesystem::path(*home);
}

std::optional<std::filesystem::path> home_folder() {
  return home_folder(process_environment, process_user_home);
}

std::optional<std::string> process_environment(std::string_view name) {
  // A string_view need not end in a NUL, which getenv requires, hence the temporary string.
  const char* value = std::getenv(std::string(name).c_str());
  if (value == nullptr) {
    return std::nullopt;
  }
  return std::string(value);
}

std::optional<std::string> process_user_home() {
  long size_hint = ::sysconf(_SC_GETPW_R_SIZE_MAX);
  // sysconf returns -1 when the system states no size; the buffer then starts at 16384 bytes. The
  // size is only a first guess, which the loop below corrects.
  std::vector<char> buffer(size_hint > 0 ? static_cast<std::size_t>(size_hint) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  // ERANGE means the entry did not fit, so the buffer doubles, for example from 1024 to 2048, and
  // the call repeats with the new address and size. Any other outcome ends the loop.
  while (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE) {
    buffer.resize(buffer.size() * 2);
  }
  // getpwuid_r leaves result null both when the user has no entry and when the lookup fails, so
  // the two look the same to the caller.
  if (result == nullptr || result->pw_dir == nullptr) {
    return std::nullopt;
  }
  // pw_dir points into buffer, so the path must be copied out before the function returns.
  return std::string(result->pw_dir);
}

namespace {

// Every build that is not for an Apple system follows the Linux rule.
constexpr OsFamily kThisOs =
#ifdef __APPLE__
    OsFamily::MacOs;
#else
    OsFamily::Linux;
#endif

// The root of one kind of per-user folder: the XDG variable on Linux when it is
// absolute, else the home folder joined with the platform's own place.
std::optional<std::filesystem::path> user_folder_root(OsFamily os, const EnvironmentLookup& environment,
                                                      const UserDatabaseHome& user_home,
                                                      std::string_view xdg_variable,
                                                      const std::filesystem::path& linux_place) {
  if (os == OsFamily::Linux) {
    const std::optional<std::string> xdg = environment(xdg_variable);
    // A relative value such as "data/ana" is passed over as if unset. An absolute one is returned
    // before the home is looked up, so it works even for a user without a home.
    if (xdg && !xdg->empty() && std::filesystem::path(*xdg).is_absolute()) {
      return std::filesystem::path(*xdg);
    }
  }
  const std::optional<std::filesystem::path> home = home_folder(environment, user_home);
  if (!home) {
    return std::nullopt;
  }
  return os == OsFamily::MacOs ? *home / "Library" / "Application Support" : *home / linux_place;
}

}  // namespace

std::optional<std::filesystem::path> data_folder_root(OsFamily os,
                                                      const EnvironmentLookup& environment,
                                                      const UserDatabaseHome& user_home) {
  return user_folder_root(os, environment, user_home, "XDG_DATA_HOME", std::filesystem::path(".local") / "share");
}

std::optional<std::filesystem::path> data_folder_root() {
  return data_folder_root(kThisOs, process_environment, process_user_home);
}

std::optional<std::filesystem::path> config_folder_root(OsFamily os,
                                                        const EnvironmentLookup& environment,
                                                        const UserDatabaseHome& user_home) {
  // On macOS neither of the last two arguments is used, so the config root there equals the data
  // root.
  return user_folder_root(os, environment, user_home, "XDG_CONFIG_HOME", ".config");
}

std::optional<std::filesystem::path> config_folder_root() {
  return config_folder_root(kThisOs, process_environment, process_user_home);
}

}  // namespace platform
