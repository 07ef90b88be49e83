/*
 * Builds the device menus by asking the library for its devices, describing each one and matching
 * it against the system default. Devices that cannot be described are left out without an error.
 */
#include "engine/device_choices.h"

#include "engine/device_streams.h"

namespace sound_app::engine {
namespace {

// The identifier of the system's default device of the direction; none when it has none or its
// UID cannot be read.
std::optional<std::string> default_device_id(DeviceLibrary& library, Direction direction) {
  const auto device = library.default_device(direction);
  // The query can fail, or succeed with a null device when the system has no default; both give no
  // identifier.
  if (!device || *device == nullptr) return std::nullopt;
  const auto uid = (*device)->uid();
  if (!uid) return std::nullopt;
  return device_id((*device)->host(), *uid);
}

}  // namespace

std::vector<AudioDeviceInfo> describe_devices(DeviceLibrary& library, Direction direction) {
  std::vector<AudioDeviceInfo> described;
  auto devices = library.devices();
  if (!devices) return described;
  const std::optional<std::string> default_id = default_device_id(library, direction);
  for (const auto& device : *devices) {
    const auto ranges = device->ranges(direction);
    // An output-only device asked about input reports no ranges and is skipped here.
    if (!ranges || ranges->empty()) continue;
    if (auto info = audio_device_info(*device, default_id, direction)) described.push_back(std::move(*info));
  }
  return described;
}

std::vector<DeviceChoice> audio_device_list(DeviceLibrary& library, Direction direction, std::string system_label) {
  std::vector<DeviceChoice> choices{{std::move(system_label), std::nullopt}};
  // The described list is a temporary, so names and identifiers can be moved out of it.
  for (AudioDeviceInfo& info : describe_devices(library, direction)) {
    choices.push_back({std::move(info.name), std::move(info.id)});
  }
  return choices;
}

}  // namespace sound_app::engine
