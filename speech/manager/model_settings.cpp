/*
 * Reads and writes the GPU setting, with the manager's in-process value taking precedence over the
 * file. The file is read again on each query until a value is set in this process, because the
 * value read is not stored in the manager.
 */
#include "speech/manager/model_settings.h"

#include <fcntl.h>

#include <fstream>
#include <iterator>

#include "base/file.h"
#include "base/json/parse.h"

namespace ml {
namespace {

constexpr std::string_view kSettingsFile = "settings.json";

bool read_gpu_setting(const std::filesystem::path& models_dir) {
  std::ifstream in(models_dir / kSettingsFile, std::ios::binary);
  if (!in) {
    return true;
  }
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) {
    return true;
  }
  const auto value = base::json::parse(text);
  if (!value || !value->is_object()) {
    return true;
  }
  const auto member = value->find("gpu");
  // A member of another type counts as absent: {"gpu":0} reads as true.
  return member != value->end() && member->is_boolean() ? member->get<bool>() : true;
}

void write_gpu_setting(const std::filesystem::path& models_dir, bool enabled) {
  std::error_code ignored;
  std::filesystem::create_directories(models_dir, ignored);
  // O_TRUNC matters because the two texts differ in length: writing {"gpu":true} over
  // {"gpu":false} would otherwise leave a second closing brace.
  const int fd = ::open((models_dir / kSettingsFile).c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    return;
  }
  base::File file(fd);
  static_cast<void>(file.write_all(enabled ? std::string_view(R"({"gpu":true})") : R"({"gpu":false})"));
}

}  // namespace

bool ModelSettings::gpu(const ModelManager& manager) {
  if (const auto known = manager.gpu_setting()) {
    return *known;
  }
  const auto& models_dir = manager.environment().models_dir;
  return !models_dir || read_gpu_setting(*models_dir);
}

void ModelSettings::set_gpu(bool enabled, ModelManager& manager) {
  // Remembered before the write, so the choice holds in this process even if the file cannot be
  // written; the redraw comes last so windows see the new value.
  manager.remember_gpu_setting(enabled);
  if (const auto& models_dir = manager.environment().models_dir) {
    write_gpu_setting(*models_dir, enabled);
  }
  manager.host().redraw_all_windows();
}

}  // namespace ml
