/*
 * Passes device calls on to PortAudio, which library() opens on the first of them and keeps for
 * the rest. When it did not start, has_host answers false and the other calls return kNotStarted,
 * so callers meet an ordinary device error.
 */
#include "app/lazy_audio_devices.h"

#include <utility>

#include "base/log.h"

namespace sound_app::app {
namespace {

// One text serves both the log line and the error handed to callers.
constexpr engine::DeviceError kNotStarted{engine::DeviceErrorKind::HostUnavailable,
                                          "the audio devices could not be started"};

}  // namespace

// The optional tells whether a start was tried, the pointer inside whether it worked. A refusal is
// stored as null, so it is neither tried nor logged again. The const has_host may be the first
// caller, hence the mutable member.
engine::PortAudioLibrary* LazyAudioDevices::library() const {
  if (!library_) {
    auto opened = engine::PortAudioLibrary::open();
    if (!opened) ORV_LOG_WARN("sound_app::app", "{}: {}", kNotStarted.message, opened.error().message());
    library_ = opened ? std::move(*opened) : nullptr;
  }
  return library_->get();
}

bool LazyAudioDevices::has_host(std::string_view host) const {
  const engine::PortAudioLibrary* started = library();
  return started != nullptr && started->has_host(host);
}

engine::DeviceResult<std::vector<std::unique_ptr<engine::AudioDevice>>> LazyAudioDevices::devices() {
  engine::PortAudioLibrary* started = library();
  if (started == nullptr) return std::unexpected(kNotStarted);
  return started->devices();
}

engine::DeviceResult<std::unique_ptr<engine::AudioDevice>> LazyAudioDevices::default_device(
    engine::Direction direction) {
  engine::PortAudioLibrary* started = library();
  if (started == nullptr) return std::unexpected(kNotStarted);
  return started->default_device(direction);
}

engine::DeviceResult<std::unique_ptr<engine::AudioStream>> LazyAudioDevices::build_stream(
    engine::AudioDevice& device, engine::Direction direction, const engine::StreamSettings& settings,
    engine::DataCallback data, engine::ErrorCallback error) {
  engine::PortAudioLibrary* started = library();
  if (started == nullptr) return std::unexpected(kNotStarted);
  return started->build_stream(device, direction, settings, std::move(data), std::move(error));
}

}  // namespace sound_app::app
