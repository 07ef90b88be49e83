#pragma once

#include "base/clock.h"
#include "engine/device_library.h"
#include "engine/play/executor.h"
#include "engine/play/notices.h"
#include "engine/play/play_settings.h"

namespace sound_app::editor::play {

// What the play module's operations reach outside the play state; the editor
// owns each of them and they outlive every call.
struct PlayServices {
  Notices& notices;
  PlaySettings& settings;
  engine::DeviceLibrary& devices;
  const base::Clock& clock;
  Executor& executor;
};

}  // namespace sound_app::editor::play
