#pragma once

// What a model's row on the settings' Models page says and offers, from the catalogue, the
// disk and the model's download: a pure function of them, built again on every redraw.

#include <cstdint>
#include <optional>
#include <string>

#include "speech/manager/model_manager.h"

namespace ml {

enum class ModelRowButton : std::uint8_t { None, Cancel, Delete, Download };

struct ModelRowState {
  std::string status{};
  ModelRowButton button = ModelRowButton::None;
  bool button_enabled = true;

  bool operator==(const ModelRowState&) const = default;
};

// The bytes of the model's own files for this computer (the model it needs not counted).
std::uint64_t model_own_size(const Model& model, std::string_view platform_key);

// Whether the model is available here and every one of its own files is present.
bool model_fully_present(const ModelEnvironment& environment, const Model& model);

// A running download shows its progress and Cancel; otherwise the model is not available (no
// models folder, or not made for here), downloaded (Delete, disabled while a downloaded model
// needs it) or not downloaded (Download). Without speech recognition in the build a speech
// model says so and offers no Download.
ModelRowState model_row_state(const ModelEnvironment& environment, const Model& model,
                              const std::optional<DownloadState>& download, bool speech_recognition_built);

}  // namespace ml
