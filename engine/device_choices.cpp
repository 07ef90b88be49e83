#include "engine/device_choices.h"

#include "engine/device_info.h"

namespace sound_app::engine {

std::vector<DeviceChoice> audio_device_list(DeviceLibrary& library, Direction direction, std::string system_label) {
  std::vector<DeviceChoice> choices{{std::move(system_label), std::nullopt}};
  auto devices = library.devices();
  if (!devices) return choices;
  for (const auto& device : *devices) {
    const auto ranges = device->ranges(direction);
    if (!ranges || ranges->empty()) continue;
    if (auto info = audio_device_info(*device, std::nullopt, direction)) {
      choices.push_back({std::move(info->name), std::move(info->id)});
    }
  }
  return choices;
}

}  // namespace sound_app::engine
