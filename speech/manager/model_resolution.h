#pragma once

// Asking whether a model is downloaded and getting its verified files for a transcription.
// Any thread: these read only the catalogue and the disk.

#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "speech/error.h"
#include "speech/model_environment.h"

namespace ml {

inline constexpr const char* kManagerLogTarget = "shell::ml";

// Whether every file of the model, and of the model it needs, is present with its catalogue
// size (contents are not read).
bool is_model_downloaded(const ModelEnvironment& environment, std::string_view model_id);
// The same with the installed environment.
bool is_model_downloaded(std::string_view model_id);

struct ResolvedModel {
  std::vector<std::filesystem::path> paths{};
  std::optional<std::filesystem::path> needed_path{};  // the needed model's first file

  bool operator==(const ResolvedModel&) const = default;
};

// The verified files of the model and of the model it needs. A damaged file removes the model
// that holds it and records `model_id` as damaged.
[[nodiscard]] std::expected<ResolvedModel, Error> resolve_model_files(const ModelEnvironment& environment,
                                                                      std::string_view model_id);
// The same with the installed environment.
[[nodiscard]] std::expected<ResolvedModel, Error> resolve_model_files(std::string_view model_id);

// The models folder of the installed environment; none without a home folder.
std::optional<std::filesystem::path> models_dir();

// Passes `outcome` through; when it is Damaged, first logs "{}: {}; removed", removes the
// folder of `checked` and records `requested_id` in the damaged models.
std::expected<std::vector<std::filesystem::path>, Error> remove_damaged_model(
    std::expected<std::vector<std::filesystem::path>, Error> outcome, const Model& checked,
    const std::filesystem::path& models_dir, std::string_view requested_id);

// Takes the id out of the damaged models; whether it was there.
bool take_damaged_model(std::string_view model_id);
bool is_damaged_model(std::string_view model_id);

}  // namespace ml
