/*
 * Builds the application's model environment and holds the one installed record for the process.
 * The holder has no lock, so installation must finish before other threads ask for the record.
 */
#include "speech/model_environment.h"

#include <memory>

#include "base/panic_note.h"
#include "platform/data_folder.h"

namespace ml {
namespace {

std::unique_ptr<const ModelEnvironment>& installed() {
  static std::unique_ptr<const ModelEnvironment> environment;
  return environment;
}

}  // namespace

std::optional<std::filesystem::path> models_dir_for(std::string_view bundle_id,
                                                    const std::optional<std::filesystem::path>& data_root) {
  if (!data_root) {
    return std::nullopt;
  }
  const std::size_t last_dot = bundle_id.rfind('.');
  // Identifiers that differ only after the last dot share a folder: a.b.c and a.b.d both give
  // a.b.models.
  const std::string_view stem = last_dot == std::string_view::npos ? bundle_id : bundle_id.substr(0, last_dot);
  return *data_root / (std::string(stem) + ".models");
}

std::string download_user_agent(const ModelEnvironment& environment) {
  return environment.short_name + "/1.2.1 models";
}

ModelEnvironment app_model_environment(std::string bundle_id, std::string short_name) {
  ModelEnvironment environment;
  environment.catalog = &ModelCatalog::get();
  // Must run before bundle_id is moved from on the next line.
  environment.models_dir = models_dir_for(bundle_id, platform::data_folder_root());
  environment.bundle_id = std::move(bundle_id);
  environment.short_name = std::move(short_name);
  return environment;
}

void install_model_environment(ModelEnvironment environment) {
  // Installing again would destroy the former record and leave references from model_environment()
  // dangling.
  installed() = std::make_unique<const ModelEnvironment>(std::move(environment));
}

const ModelEnvironment& model_environment() {
  if (!installed()) {
    base::fatal("the model environment is installed at start-up before anything asks for it");
  }
  return *installed();
}

}  // namespace ml
