#pragma once

// The device side of the engine: device identifiers, the stream format a device
// opens at, the output stream that drives the engine, the input stream that
// feeds a recording, and the conversions between device samples and the
// engine's floats.

#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/audio_error.h"
#include "engine/audio_engine.h"
#include "engine/capture_input.h"
#include "engine/device_library.h"
#include "engine/engine_pair.h"
#include "engine/stream_status.h"

namespace sound_app::engine {

// The identifier of a device as stored: its host, a colon and its UID ("alsa:"
// and PortAudio's device name here, "coreaudio:" and the Core Audio UID on macOS).
std::string device_id(std::string_view host, std::string_view uid);

struct StreamRequest {
  std::optional<std::string> device_id;  // none: the default device
  std::optional<std::uint32_t> rate;     // none: the device's default rate
  std::optional<std::uint32_t> buffer_frames;
};

struct StreamConfig {
  std::uint16_t channels = 0;
  std::uint32_t rate = 0;
  std::optional<std::uint32_t> fixed_buffer;  // none: the device's default
  SampleFormat format = SampleFormat::F32;
};

[[nodiscard]] base::AudioError map_device_error(const DeviceError& error);

// The device an identifier names, or the default device of the direction when
// the identifier is absent, malformed, of another host or of no connected
// device. Fails with "no audio device" when there is no default either.
[[nodiscard]] std::expected<std::unique_ptr<AudioDevice>, base::AudioError> find_device(
    DeviceLibrary& library, const std::optional<std::string>& id, Direction direction);

// Float, then 32-bit, then 16-bit integer ranges that hold the rate, each pass
// taking the range with the most of up to two channels (the last of a tie).
[[nodiscard]] std::expected<StreamConfig, base::AudioError> choose_stream_config(
    const AudioDevice& device, const StreamRequest& request, Direction direction);

// What the output callback owns.
struct OutputCallbackState {
  std::unique_ptr<AudioEngine> engine;
  std::vector<float> scratch;  // channels × 4096 for the integer formats
  std::shared_ptr<StreamStatus> status;
  std::size_t channels = 0;
};

// What the input callback owns.
struct InputCallbackState {
  CaptureInput input;
  std::vector<float> scratch;
  std::shared_ptr<StreamStatus> status;
  std::size_t channels = 0;
};

inline constexpr std::size_t kScratchFrames = 4096;

// An engine sample as the integer device formats take it: clamped to -1..1,
// scaled by 32767 or 2147483648 and converted with saturation; NaN gives 0.
std::int16_t device_i16(float sample);
std::int32_t device_i32(float sample);

// The data callbacks, one per direction and device format.
void output_callback_f32(OutputCallbackState& state, float* out, std::size_t count, StreamInstants at);
void output_callback_i32(OutputCallbackState& state, std::int32_t* out, std::size_t count, StreamInstants at);
void output_callback_i16(OutputCallbackState& state, std::int16_t* out, std::size_t count, StreamInstants at);
void input_callback_f32(InputCallbackState& state, const float* in, std::size_t count, StreamInstants at);
void input_callback_i32(InputCallbackState& state, const std::int32_t* in, std::size_t count, StreamInstants at);
void input_callback_i16(InputCallbackState& state, const std::int16_t* in, std::size_t count, StreamInstants at);

// A playing output stream with the engine's handle and output meter.
struct OutputStream {
  std::unique_ptr<AudioStream> stream;
  std::shared_ptr<StreamStatus> status;
  std::unique_ptr<EngineHandle> handle;
  OutputMeter meter;
  StreamConfig config;
};

// Opens the preferred output device (or the default) at its default rate and
// buffer, makes the engine for it and starts the stream.
[[nodiscard]] std::expected<OutputStream, base::AudioError> open_output_stream(
    DeviceLibrary& library, const std::optional<std::string>& device_id);

struct InputStream {
  std::string name;
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
  std::unique_ptr<AudioStream> stream;
  std::shared_ptr<StreamStatus> status;
};

struct InputProbe {
  std::string name;
  std::uint32_t sample_rate = 0;
  std::uint16_t channels = 0;
};

// Opens the input stream that feeds `capture`; on failure the capture side is
// released before returning.
[[nodiscard]] std::expected<InputStream, base::AudioError> open_input_stream(
    DeviceLibrary& library, const StreamRequest& request, CaptureInput capture);

// The name, rate and channels open_input_stream would open with.
[[nodiscard]] std::expected<InputProbe, base::AudioError> probe_input_device(
    DeviceLibrary& library, const StreamRequest& request);

}  // namespace sound_app::engine
