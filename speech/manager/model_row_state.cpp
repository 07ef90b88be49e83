/*
 * Derives a model row's status text and button by testing cases in order of precedence: a running
 * download, a model not available here, a speech model in a build without recognition, a present
 * model, and last an absent one. Nothing is kept between calls; presence is read from the disk
 * again, so a row follows files that appear or vanish.
 */
#include "speech/manager/model_row_state.h"

#include <algorithm>
#include <cmath>

#include "base/fill_placeholders.h"
#include "speech/model_texts.h"
#include "speech/models/model_files.h"
#include "texts/lookup.h"

namespace ml {
namespace {

const l10n::ModelTexts& texts() { return l10n::texts<l10n::ModelTexts>(); }

std::string percent_text(float progress) {
  // Clamping keeps the number within 0 to 100. In the default rounding mode nearbyint takes halves
  // to the even neighbour, so 0.125 gives 12.5 and then 12, while 0.375 gives 38.
  const float percent = std::nearbyint(std::clamp(progress, 0.0F, 1.0F) * 100.0F);
  return std::to_string(static_cast<int>(percent));
}

bool needed_by_a_present_model(const ModelEnvironment& environment, const Model& model) {
  return std::ranges::any_of(environment.models(), [&](const Model& other) {
    // An empty needs equals no id. A dependant with files still missing does not count, so it does
    // not block deletion.
    return other.needs == model.id && model_fully_present(environment, other);
  });
}

}  // namespace

std::uint64_t model_own_size(const Model& model, std::string_view platform_key) {
  std::uint64_t size = 0;
  for (const ModelFile* file : model_files_for_platform(model, platform_key)) {
    size += file->size;
  }
  return size;
}

bool model_fully_present(const ModelEnvironment& environment, const Model& model) {
  if (!environment.models_dir ||
      !model_available_here(model, environment.models(), environment.platform_key)) {
    return false;
  }
  return std::ranges::all_of(model_files_for_platform(model, environment.platform_key), [&](const ModelFile* file) {
    return model_file_present(*environment.models_dir, model, *file);
  });
}

ModelRowState model_row_state(const ModelEnvironment& environment, const Model& model,
                              const std::optional<DownloadState>& download, bool speech_recognition_built) {
  // DownloadFailed falls through to the cases below, so after a failure the row shows what the
  // disk holds.
  if (download && std::holds_alternative<Downloading>(*download)) {
    return {.status = ui::fill_placeholders(texts().model_status_downloading,
                                            {{"n", percent_text(std::get<Downloading>(*download).progress)}}),
            .button = ModelRowButton::Cancel};
  }
  // Tested apart from model_fully_present, which returns false both for an unavailable model and
  // for an absent one.
  const bool available =
      environment.models_dir && model_available_here(model, environment.models(), environment.platform_key);
  if (!available) {
    return {.status = std::string(texts().model_status_unavailable), .button = ModelRowButton::None};
  }
  const bool present = model_fully_present(environment, model);
  const std::string size = format_download_size(model_own_size(model, environment.platform_key));
  if (model.kind == ModelKind::speech && !speech_recognition_built) {
    // Files already on the disk can still be deleted. When none are offered for deletion, the
    // leading !present skips the scan for dependants.
    return {.status = std::string(texts().models_speech_not_in_build),
            .button = present ? ModelRowButton::Delete : ModelRowButton::None,
            .button_enabled = !present || !needed_by_a_present_model(environment, model)};
  }
  if (present) {
    return {.status = ui::fill_placeholders(texts().model_status_downloaded, {{"size", size}}),
            .button = ModelRowButton::Delete,
            .button_enabled = !needed_by_a_present_model(environment, model)};
  }
  return {.status = ui::fill_placeholders(texts().model_status_not_downloaded, {{"size", size}}),
          .button = ModelRowButton::Download};
}

}  // namespace ml
