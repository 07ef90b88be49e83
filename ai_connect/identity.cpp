/*
 * Composes the paths of the `ai` folder and its two files; for_app finds the data folder and
 * leaves the layout to in, so both agree.
 */
#include "ai_connect/identity.h"

#include "platform/data_folder.h"

namespace sound_app::ai_connect {

std::optional<AiPaths> AiPaths::for_app(std::string_view bundle_id) {
  const std::optional<std::filesystem::path> root = platform::data_folder_root();
  if (!root) {
    return std::nullopt;
  }
  return in(*root / bundle_id);
}

AiPaths AiPaths::in(const std::filesystem::path& data_folder) {
  const std::filesystem::path folder = data_folder / "ai";
  return {folder, folder / "secret", folder / "ai.sock"};
}

}  // namespace sound_app::ai_connect
