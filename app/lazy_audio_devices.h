#pragma once

// The app's audio devices, on PortAudio, started when first asked for rather than at launch:
// starting PortAudio probes every device of every host, which can take a noticeable time.

#include <memory>
#include <optional>
#include <string_view>

#include "engine/device_library.h"
#include "engine/portaudio_library.h"

namespace sound_app::app {

class LazyAudioDevices final : public engine::DeviceLibrary {
 public:
  bool has_host(std::string_view host) const override;
  engine::DeviceResult<std::vector<std::unique_ptr<engine::AudioDevice>>> devices() override;
  engine::DeviceResult<std::unique_ptr<engine::AudioDevice>> default_device(engine::Direction direction) override;
  engine::DeviceResult<std::unique_ptr<engine::AudioStream>> build_stream(engine::AudioDevice& device,
                                                                          engine::Direction direction,
                                                                          const engine::StreamSettings& settings,
                                                                          engine::DataCallback data,
                                                                          engine::ErrorCallback error) override;

 private:
  // PortAudio, started on the first call; none when it refused to start (logged once).
  engine::PortAudioLibrary* library() const;

  mutable std::optional<std::unique_ptr<engine::PortAudioLibrary>> library_;
};

}  // namespace sound_app::app
