#pragma once

// What the update check takes from the application around it: the product's names, the
// feed and key list of this build, the signing context, the platform, the data and
// temporary folders and the clock. The app host builds the application's record; tests build
// their own.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "base/clock.h"
#include "platform/temp_folder.h"

namespace shell::update {

// This build's version, sent in the User-Agent and compared with the offered one.
inline constexpr std::string_view kThisVersion = "1.2.1";

// The platform name of this build, in the User-Agent and the manifest's `files`.
#ifdef __APPLE__
inline constexpr std::string_view kPlatformName = "macos";
#else
inline constexpr std::string_view kPlatformName = "linux";
#endif

struct UpdateEnvironment {
  std::string display_name;  // "{app}" in the prompts
  std::string product_id;    // the User-Agent's product and the manifest's `product`
  std::string update_file_prefix;
  // The feed's address, "" when this build does not check (both built from scrambled data).
  std::function<std::string()> update_feed;
  std::function<std::string()> key_list;
  // The bytes every signed manifest is prefixed with before it is signed.
  std::string signing_context;
  std::string platform{kPlatformName};
  std::optional<std::filesystem::path> data_folder;  // none without a home folder
  // Where leftover update folders are looked for: TMPDIR, else the platform's.
  std::function<std::filesystem::path()> temp_folder = [] { return platform::temp_folder(); };
  const base::Clock* clock = &base::system_clock();
  // Trusted certificates in place of the system's (tests and benchmarks only).
  std::optional<std::filesystem::path> ca_file;
};

}  // namespace shell::update
