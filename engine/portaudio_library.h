#pragma once

// The device library on PortAudio: ALSA and JACK here, Core Audio on macOS.
// A device's UID is PortAudio's device name, which stays the same across
// restarts; its host is the short name of its host API ("alsa", "jack",
// "coreaudio").

#include <atomic>
#include <expected>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/audio_error.h"
#include "engine/device_library.h"

namespace sound_app::engine {

class PortAudioLibrary final : public DeviceLibrary {
 public:
  // Starts PortAudio (with JACK_NO_START_SERVER=1 unless the environment sets
  // it, so that asking never starts a JACK server). Fails with the device error.
  [[nodiscard]] static std::expected<std::unique_ptr<PortAudioLibrary>, base::AudioError> open();
  ~PortAudioLibrary() override;

  bool has_host(std::string_view host) const override;
  DeviceResult<std::vector<std::unique_ptr<AudioDevice>>> devices() override;
  DeviceResult<std::unique_ptr<AudioDevice>> default_device(Direction direction) override;
  DeviceResult<std::unique_ptr<AudioStream>> build_stream(AudioDevice& device, Direction direction,
                                                          const StreamSettings& settings,
                                                          DataCallback data, ErrorCallback error) override;

  // Starts PortAudio afresh so that it sees devices plugged in or removed since,
  // and probes their ranges again. Restarting closes every stream, so it is
  // refused (false) while one of ours is open.
  [[nodiscard]] DeviceResult<bool> refresh_devices();

 private:
  PortAudioLibrary() = default;
  std::unique_ptr<AudioDevice> device_at(int index);

  // Ranges probed per device and direction: a device busy with our own stream
  // keeps the ranges it had before the stream opened.
  std::map<std::pair<std::string, Direction>, std::vector<ConfigRange>> probed_;
  // Streams built and not yet dropped; each holds a share.
  std::shared_ptr<std::atomic<int>> open_streams_ = std::make_shared<std::atomic<int>>(0);
};

// The device error of a PortAudio error code (host EACCES and EPERM become a
// permission refusal; an unanticipated host error carries the host's text).
DeviceError device_error_of(int pa_error);

}  // namespace sound_app::engine
