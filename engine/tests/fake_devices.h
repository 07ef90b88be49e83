/*
 * Plays the part of the audio backend: a test fills the public fields of FakeDeviceLibrary, and
 * the code under test lists devices and builds streams through the ordinary DeviceLibrary
 * interface. build_stream puts the callbacks into a FakeStreamCore that the returned FakeStream
 * and the library's streams list both own. The test then acts as the device clock by calling pull,
 * push or raise on that core, by hand or from the thread of drive_clocked. Destroying the stream
 * empties the callbacks but leaves the core in the list, so its flags and settings can still be
 * read.
 */
#pragma once

// A scripted device library: devices as the test describes them, and streams
// the test drives one callback at a time.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <string>
#include <vector>

#include "engine/device_library.h"

namespace sound_app::engine::testing {

// An empty optional makes the matching getter of FakeDevice fail with kUnreadable. An empty range
// list is something else: a successful answer that offers no configuration, which is what both
// directions give by default.
struct FakeDeviceSpec {
  std::string host = "alsa";
  std::optional<std::string> uid;  // none: the UID cannot be read
  std::optional<std::string> name;
  std::optional<std::vector<ConfigRange>> output_ranges = std::vector<ConfigRange>{};
  std::optional<std::vector<ConfigRange>> input_ranges = std::vector<ConfigRange>{};
  std::optional<std::uint32_t> default_rate = 48000;
};

inline const DeviceError kUnreadable{DeviceErrorKind::Backend, "cannot read the property"};

class FakeDevice final : public AudioDevice {
 public:
  // The device keeps its own copy, so changing the library's specs later does not alter a device
  // already handed out.
  explicit FakeDevice(FakeDeviceSpec spec) : spec_(std::move(spec)) {}
  std::string host() const override { return spec_.host; }
  DeviceResult<std::string> uid() const override {
    if (!spec_.uid) return std::unexpected(kUnreadable);
    return *spec_.uid;
  }
  DeviceResult<std::string> name() const override {
    if (!spec_.name) return std::unexpected(kUnreadable);
    return *spec_.name;
  }
  DeviceResult<std::vector<ConfigRange>> ranges(Direction direction) const override {
    const auto& ranges = direction == Direction::Output ? spec_.output_ranges : spec_.input_ranges;
    if (!ranges) return std::unexpected(kUnreadable);
    return *ranges;
  }
  // The direction is ignored: one rate answers for both input and output.
  DeviceResult<std::uint32_t> default_rate(Direction) const override {
    if (!spec_.default_rate) return std::unexpected(kUnreadable);
    return *spec_.default_rate;
  }
  const FakeDeviceSpec& spec() const { return spec_; }

 private:
  FakeDeviceSpec spec_;
};

// What a built stream shares with the library, so the test can drive it.
struct FakeStreamCore {
  std::string device_uid;
  Direction direction = Direction::Output;
  StreamSettings settings;
  DataCallback data;
  ErrorCallback error;
  bool playing = false;
  bool dropped = false;

  // One output callback of `frames` frames, the buffer filled with silence first.
  template <typename Sample>
  std::vector<Sample> pull(std::size_t frames, StreamInstants at = {}) {
    // The callback is told the number of samples, not frames: 256 frames of 2 channels make a
    // buffer of 512. Call this only while the stream exists, since its destructor sets the
    // callback to null.
    std::vector<Sample> buffer(frames * settings.channels, Sample{});
    data(buffer.data(), buffer.size(), at);
    return buffer;
  }
  // One input callback with these interleaved samples.
  template <typename Sample>
  void push(std::vector<Sample> samples, StreamInstants at = {}) {
    data(samples.data(), samples.size(), at);
  }
  void raise(const DeviceError& raised) { error(raised); }
};

class FakeStream final : public AudioStream {
 public:
  FakeStream(std::shared_ptr<FakeStreamCore> core, std::optional<DeviceError> play_failure)
      : core_(std::move(core)), play_failure_(std::move(play_failure)) {}
  // The core outlives the stream through the library's list. Clearing the callbacks here lets go
  // of whatever they captured and leaves only the flags to inspect.
  ~FakeStream() override {
    core_->dropped = true;
    core_->playing = false;
    core_->data = nullptr;
    core_->error = nullptr;
  }
  DeviceResult<void> play() override {
    // A scripted failure is returned on each call, and playing stays false.
    if (play_failure_) return std::unexpected(*play_failure_);
    core_->playing = true;
    return {};
  }

 private:
  std::shared_ptr<FakeStreamCore> core_;
  std::optional<DeviceError> play_failure_;
};

class FakeDeviceLibrary final : public DeviceLibrary {
 public:
  bool has_host(std::string_view host) const override { return equal_ascii_case(host, "alsa") || equal_ascii_case(host, "jack"); }
  DeviceResult<std::vector<std::unique_ptr<AudioDevice>>> devices() override {
    if (list_fails) return std::unexpected(kUnreadable);
    std::vector<std::unique_ptr<AudioDevice>> all;
    for (const FakeDeviceSpec& spec : specs) all.push_back(std::make_unique<FakeDevice>(spec));
    return all;
  }
  DeviceResult<std::unique_ptr<AudioDevice>> default_device(Direction direction) override {
    // The defaults are positions in specs. An empty one reports that no device is available, and
    // one past the end makes at() throw.
    const auto& index = direction == Direction::Output ? default_output : default_input;
    if (!index) return std::unexpected(DeviceError{DeviceErrorKind::DeviceNotAvailable, ""});
    return std::make_unique<FakeDevice>(specs.at(*index));
  }
  DeviceResult<std::unique_ptr<AudioStream>> build_stream(AudioDevice& device, Direction direction,
                                                          const StreamSettings& settings, DataCallback data,
                                                          ErrorCallback error) override {
    // Checked before a core is made, so streams lists only streams that were really built, in
    // build order with the newest last.
    if (build_failure) return std::unexpected(*build_failure);
    auto core = std::make_shared<FakeStreamCore>();
    // A UID that cannot be read does not make the build fail.
    core->device_uid = device.uid().value_or("");
    core->direction = direction;
    core->settings = settings;
    core->data = std::move(data);
    core->error = std::move(error);
    streams.push_back(core);
    return std::make_unique<FakeStream>(core, play_failure);
  }

  std::vector<FakeDeviceSpec> specs;
  std::optional<std::size_t> default_output;
  std::optional<std::size_t> default_input;
  bool list_fails = false;
  std::optional<DeviceError> build_failure;
  std::optional<DeviceError> play_failure;
  std::vector<std::shared_ptr<FakeStreamCore>> streams;
};

// Runs `step` on the stream from a thread of its own every `period`, as a
// device's clock would, until the thread is dropped (before the stream is).
inline std::jthread drive_clocked(std::shared_ptr<FakeStreamCore> core,
                                  std::function<void(FakeStreamCore&)> step,
                                  std::chrono::microseconds period) {
  // Dropping the jthread requests a stop and joins, so no step runs afterwards. The captured
  // pointer keeps the core alive but not its callbacks, hence the rule to drop the thread first.
  return std::jthread([core = std::move(core), step = std::move(step), period](std::stop_token stop) {
    auto next = std::chrono::steady_clock::now();
    while (!stop.stop_requested()) {
      step(*core);
      // Deadlines advance from the previous deadline, not from the current time, so delays do not
      // add up. After a 25 ms step with a 10 ms period, the next step starts at once to catch up.
      next += period;
      std::this_thread::sleep_until(next);
    }
  });
}

inline ConfigRange range(std::uint16_t channels, SampleFormat format, std::uint32_t min_rate,
                         std::uint32_t max_rate, std::optional<BufferRange> buffer = std::nullopt) {
  return {.channels = channels, .format = format, .min_rate = min_rate, .max_rate = max_rate, .buffer = buffer};
}

}  // namespace sound_app::engine::testing
