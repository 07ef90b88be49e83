/*
 * Answers from the disk whether a model can be used, and hands out its verified file paths. The
 * presence check changes nothing, while resolving may delete a model's folder and note the
 * requested id in a process-wide set. That set is the one piece of state kept here:
 * take_damaged_model reads an id out once, and is_damaged_model looks without clearing it.
 */
#include "speech/manager/model_resolution.h"

#include <algorithm>
#include <mutex>
#include <set>

#include "base/log.h"
#include "speech/models/model_files.h"

namespace ml {
namespace {

// The mutex guards ids, since resolving and asking may happen on different threads. The
// transparent std::less<> lets a string_view be looked up without building a string.
struct DamagedModels {
  std::mutex mutex;
  std::set<std::string, std::less<>> ids;
};

DamagedModels& damaged_models() {
  static DamagedModels damaged;
  return damaged;
}

bool all_present(const std::filesystem::path& models_dir, const Model& model, std::string_view platform_key) {
  return std::ranges::all_of(model_files_for_platform(model, platform_key), [&](const ModelFile* file) {
    return model_file_present(models_dir, model, *file);
  });
}

}  // namespace

bool is_model_downloaded(const ModelEnvironment& environment, std::string_view model_id) {
  const Model* model = find_model(environment.models(), model_id);
  // models_dir is tested before anything dereferences it, and an unknown id reads as not
  // downloaded rather than as an error.
  if (model == nullptr || !environment.models_dir ||
      !model_available_here(*model, environment.models(), environment.platform_key)) {
    return false;
  }
  if (!all_present(*environment.models_dir, *model, environment.platform_key)) {
    return false;
  }
  if (!model->needs) {
    return true;
  }
  // One level of need is followed: the needed model's own needs is not looked at. A needed id that
  // the catalogue lacks makes the answer false.
  const Model* needed = find_model(environment.models(), *model->needs);
  return needed != nullptr && model_available_here(*needed, environment.models(), environment.platform_key) &&
         all_present(*environment.models_dir, *needed, environment.platform_key);
}

std::expected<ResolvedModel, Error> resolve_model_files(const ModelEnvironment& environment,
                                                        std::string_view model_id) {
  if (!environment.models_dir) {
    return std::unexpected(Error::unavailable("no data folder"));
  }
  const std::filesystem::path& models_dir = *environment.models_dir;
  const Model* model = find_model(environment.models(), model_id);
  if (model == nullptr) {
    return std::unexpected(Error::not_installed(std::string(model_id)));
  }
  // The model's own files come first; if they fail, the needed model is neither verified nor
  // removed.
  auto own = remove_damaged_model(verified_model_paths(models_dir, *model, environment.platform_key), *model,
                                  models_dir, model_id);
  if (!own) {
    return std::unexpected(own.error());
  }
  ResolvedModel resolved{std::move(*own), std::nullopt};
  if (model->needs) {
    if (const Model* needed = find_model(environment.models(), *model->needs)) {
      // Passes the id that was asked for, not needed->id. If A needs B and B is damaged, B's
      // folder is removed but A is recorded, which is the id the caller knows.
      auto needed_paths = remove_damaged_model(verified_model_paths(models_dir, *needed, environment.platform_key),
                                               *needed, models_dir, model_id);
      if (!needed_paths) {
        return std::unexpected(needed_paths.error());
      }
      resolved.needed_path = needed_paths->front();
    }
  }
  return resolved;
}

std::expected<std::vector<std::filesystem::path>, Error> remove_damaged_model(
    std::expected<std::vector<std::filesystem::path>, Error> outcome, const Model& checked,
    const std::filesystem::path& models_dir, std::string_view requested_id) {
  // Errors of another kind leave the folder and the set alone.
  if (outcome || outcome.error().kind() != ErrorKind::Damaged) {
    return outcome;
  }
  ORV_LOG_WARN(kManagerLogTarget, "{}: {}; removed", checked.id, outcome.error().message());
  // The removal's result is dropped: the caller gets the Damaged error either way.
  static_cast<void>(remove_model_folder(models_dir, checked.name));
  DamagedModels& damaged = damaged_models();
  const std::lock_guard lock(damaged.mutex);
  damaged.ids.emplace(requested_id);
  return outcome;
}

bool is_model_downloaded(std::string_view model_id) { return is_model_downloaded(model_environment(), model_id); }

std::expected<ResolvedModel, Error> resolve_model_files(std::string_view model_id) {
  return resolve_model_files(model_environment(), model_id);
}

std::optional<std::filesystem::path> models_dir() { return model_environment().models_dir; }

bool take_damaged_model(std::string_view model_id) {
  DamagedModels& damaged = damaged_models();
  const std::lock_guard lock(damaged.mutex);
  // Finding and erasing under one lock means that of two callers racing for one recorded id, just
  // one gets true.
  const auto found = damaged.ids.find(model_id);
  if (found == damaged.ids.end()) {
    return false;
  }
  damaged.ids.erase(found);
  return true;
}

bool is_damaged_model(std::string_view model_id) {
  DamagedModels& damaged = damaged_models();
  const std::lock_guard lock(damaged.mutex);
  return damaged.ids.contains(model_id);
}

}  // namespace ml
