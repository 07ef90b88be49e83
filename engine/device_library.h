#pragma once

// The audio device library as the engine uses it: devices by direction with
// their identifiers, names and configuration ranges, and streams built on a
// device with a data callback and an error callback. PortAudio stands behind it
// in the program (portaudio_library.h); tests script a fake (tests/fake_devices.h).

#include <cstddef>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sound_app::engine {

enum class Direction : std::uint8_t { Output, Input };

enum class SampleFormat : std::uint8_t { F32, I32, I16, I24, U8, F64 };

// The library's error kinds, in its numbering.
enum class DeviceErrorKind : std::uint8_t {
  DeviceBusy = 0,
  RouteChanged = 1,
  DeviceNotAvailable = 2,
  HostUnavailable = 3,
  InvalidInput = 4,
  PermissionDenied = 5,
  RealtimeRefused = 6,
  ResourceExhausted = 7,
  StreamInvalidated = 8,
  UnsupportedConfig = 9,
  UnsupportedOperation = 10,
  Xrun = 11,
  Backend = 12,
  Other = 13,
};

// One error of the library. The message may be empty; when set, it is text the
// library keeps for at least the call that reports it, so that an error raised on
// the device thread takes no memory.
struct DeviceError {
  DeviceErrorKind kind = DeviceErrorKind::Other;
  std::string_view message;

  // The message, or the description of the kind when there is none.
  std::string_view text() const;
};
// The description of a kind.
std::string_view describe(DeviceErrorKind kind);

template <typename T>
using DeviceResult = std::expected<T, DeviceError>;

using BufferRange = std::pair<std::uint32_t, std::uint32_t>;  // frames, inclusive

struct ConfigRange {
  std::uint16_t channels = 0;
  SampleFormat format = SampleFormat::F32;
  std::uint32_t min_rate = 0;
  std::uint32_t max_rate = 0;
  std::optional<BufferRange> buffer;
};

class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // The host the device belongs to ("coreaudio", "alsa", "jack").
  virtual std::string host() const = 0;
  // The identifier that stays the same across restarts.
  virtual DeviceResult<std::string> uid() const = 0;
  virtual DeviceResult<std::string> name() const = 0;
  virtual DeviceResult<std::vector<ConfigRange>> ranges(Direction direction) const = 0;
  // The rate of the device's default configuration.
  virtual DeviceResult<std::uint32_t> default_rate(Direction direction) const = 0;
};

// When a buffer was handed over and when its samples meet the device, in
// nanoseconds of the library's clock.
struct StreamInstants {
  std::int64_t callback_ns = 0;
  std::int64_t device_ns = 0;  // playback (output) or capture (input)
};

// The data callback: the interleaved device buffer of `samples` samples in the
// stream's format (an output buffer comes filled with silence).
using DataCallback = std::move_only_function<void(void* samples, std::size_t count, StreamInstants)>;
using ErrorCallback = std::move_only_function<void(const DeviceError&)>;

struct StreamSettings {
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::optional<std::uint32_t> fixed_buffer;  // none: the device's default
  SampleFormat format = SampleFormat::F32;
};

// A built stream; dropping it stops the device and frees the callbacks.
class AudioStream {
 public:
  virtual ~AudioStream() = default;
  virtual DeviceResult<void> play() = 0;
};

class DeviceLibrary {
 public:
  virtual ~DeviceLibrary() = default;
  // Whether `host` names one of this library's hosts, compared without regard to
  // ASCII case and at its exact length.
  virtual bool has_host(std::string_view host) const = 0;
  virtual DeviceResult<std::vector<std::unique_ptr<AudioDevice>>> devices() = 0;
  // None when the system has no default device for the direction.
  virtual DeviceResult<std::unique_ptr<AudioDevice>> default_device(Direction direction) = 0;
  virtual DeviceResult<std::unique_ptr<AudioStream>> build_stream(
      AudioDevice& device, Direction direction, const StreamSettings& settings,
      DataCallback data, ErrorCallback error) = 0;
};

bool equal_ascii_case(std::string_view a, std::string_view b);

}  // namespace sound_app::engine
