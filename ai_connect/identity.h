#pragma once

// How both ends of AI Connect name the application, and where its two files lie.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace sound_app::ai_connect {

struct ServerIdentity {
  std::string name;          // the server's name for assistants, "zorvik-sound"
  std::string display_name;  // "Orvandel"
  std::string bundle_id;     // "hu.zorvik.sound", which names the data folder
  std::string version;       // "1.2.1"
  bool operator==(const ServerIdentity&) const = default;
};

struct AiPaths {
  std::filesystem::path folder;
  std::filesystem::path secret_file;
  std::filesystem::path socket_file;

  // The folder "ai" in the application's data folder (the platform's data
  // root joined with the bundle identifier); nothing without a home folder.
  static std::optional<AiPaths> for_app(std::string_view bundle_id);
  // The same places inside `data_folder`.
  static AiPaths in(const std::filesystem::path& data_folder);
};

}  // namespace sound_app::ai_connect
