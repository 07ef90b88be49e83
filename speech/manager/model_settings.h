#pragma once

// The model settings of the shared models folder: whether speech recognition may use the
// graphics processor. settings.json holds exactly {"gpu":true} or {"gpu":false}; a missing or
// malformed file reads as true.

#include "speech/manager/model_manager.h"

namespace ml {

struct ModelSettings {
  // The value set in this process, else the file's, else true.
  static bool gpu(const ModelManager& manager);
  // Keeps the value in the manager, writes it in place (failures ignored) and redraws.
  static void set_gpu(bool enabled, ModelManager& manager);
};

}  // namespace ml
