#pragma once

// The choices of the settings' Speakers and Microphone menus: the system's own choice first,
// then every device of the direction that can be described, in the order the platform lists
// them, neither sorted nor de-duplicated.

#include <optional>
#include <string>
#include <vector>

#include "engine/device_info.h"
#include "engine/device_library.h"

namespace sound_app::engine {

struct DeviceChoice {
  std::string label;
  // The device's identifier; none for the system's own choice.
  std::optional<std::string> device;
  friend bool operator==(const DeviceChoice&, const DeviceChoice&) = default;
};

// The devices of the direction that report a configuration for it and can be described, in the
// order the platform lists them, the system's default device of the direction marked; none when
// the devices cannot be listed. Lists afresh at every call.
std::vector<AudioDeviceInfo> describe_devices(DeviceLibrary& library, Direction direction);

// The menu's choices: `system_label` first, then the name and identifier of each described
// device; the menus show no mark of the system's default. When the devices cannot be listed,
// the first entry alone.
std::vector<DeviceChoice> audio_device_list(DeviceLibrary& library, Direction direction, std::string system_label);

}  // namespace sound_app::engine
