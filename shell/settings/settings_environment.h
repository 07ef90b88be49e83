#pragma once

// What the settings window takes from the application around it: its name, the support
// address, the logs folder, whether this build checks for updates, where the assistants are and
// the model manager. The app host installs the application's record as a global; tests install
// their own.

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ai_connect/setup_page.h"
#include "speech/manager/model_manager.h"

namespace shell::settings {

struct SettingsEnvironment {
  std::string display_name;
  std::string support_address;
  // None without a data folder.
  std::function<std::optional<std::filesystem::path>()> logs_folder;
  // An update address and at least one usable trusted key.
  bool checks_updates = false;
  // Where the AI Connect page finds the assistants; none leaves their cards out.
  std::shared_ptr<const ai::page::SetupPageEnvironment> assistant_setup;
  // The application's model manager once it offers models; none leaves the Models page out.
  ml::ModelManager* models = nullptr;
  // The addresses of the hosting sites that the acknowledgements leave out of a project link.
  std::vector<std::string> project_host_prefixes{};
};

}  // namespace shell::settings
