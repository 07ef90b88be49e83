#pragma once

// What the model code takes from the application around it: the catalogue, the models folder,
// the bundle identifier, the short identifier that starts the downloads' User-Agent, the
// platform key and the clock. Start-up installs the application's record once; the entry
// points that take none use it, and tests build their own.

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "speech/models/catalog.h"
#include "speech/models/model_files.h"

namespace ml {

struct ModelEnvironment {
  const ModelCatalog* catalog = nullptr;
  std::optional<std::filesystem::path> models_dir;  // none without a home folder
  std::string bundle_id;
  std::string short_name;
  std::string platform_key{kPlatformKey};
  std::function<std::chrono::system_clock::time_point()> clock = [] { return std::chrono::system_clock::now(); };
  // Trusted certificates for downloads in place of the system's (tests only).
  std::optional<std::filesystem::path> ca_file;

  const std::vector<Model>& models() const { return catalog->model; }
};

// The bundle identifier up to its last ".", or whole without one, with ".models", inside the
// per-user data root: hu.zorvik.sound gives {root}/hu.zorvik.models.
std::optional<std::filesystem::path> models_dir_for(std::string_view bundle_id,
                                                    const std::optional<std::filesystem::path>& data_root);

// The User-Agent of every model download: the short identifier and "/1.2.1 models".
std::string download_user_agent(const ModelEnvironment& environment);

// The application's record: the built-in catalogue and the models folder beside the data folder.
ModelEnvironment app_model_environment(std::string bundle_id, std::string short_name);

// Installs the process's record; call once at start-up, before any model code runs.
void install_model_environment(ModelEnvironment environment);
// The installed record; asking before start-up installed it is a programming error.
const ModelEnvironment& model_environment();

}  // namespace ml
