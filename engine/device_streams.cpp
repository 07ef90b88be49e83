/*
 * Opens and starts output and input streams, from a device identifier to a running device. An open
 * finds the device, picks a configuration, fills a callback state and hands it to the library
 * inside the data callback. The device then calls back with buffers: the engine renders output
 * ones, input ones are pushed to the capture side, and integer formats pass through a float
 * scratch buffer. Callbacks and caller share the stream status, where latency is stored. Library
 * errors are mapped to AudioError on the way out.
 */
#include "engine/device_streams.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/log.h"

namespace sound_app::engine {
namespace {

base::AudioError unsupported_format() { return base::AudioError::device("unsupported sample format"); }

// Callers pass the two instants in the order that suits their direction, so the latency is
// normally positive. A negative difference is stored as 0, since the cast would turn it into a
// huge unsigned number.
void store_latency(StreamStatus& status, std::int64_t later_ns, std::int64_t earlier_ns) {
  const std::int64_t difference = later_ns - earlier_ns;
  status.latency_ns.store(difference > 0 ? static_cast<std::uint64_t>(difference) : 0,
                          std::memory_order_relaxed);
}

// A NaN survives the clamp and becomes 0 here.
template <typename Int>
Int saturate(float value) {
  // Both bounds tests below are false for a NaN, so it would reach the final cast, where
  // converting it to an integer is undefined.
  if (std::isnan(value)) return 0;
  // For 32 bits this rounds up to 2147483648.0, one more than the integer can hold, so the test
  // below must be >= and not >.
  constexpr float kTop = static_cast<float>(std::numeric_limits<Int>::max());
  if (value >= kTop) return std::numeric_limits<Int>::max();
  if (value <= static_cast<float>(std::numeric_limits<Int>::min())) return std::numeric_limits<Int>::min();
  return static_cast<Int>(value);
}

template <typename Int, Int (*convert)(float)>
void output_integer(OutputCallbackState& state, Int* out, std::size_t count) {
  // The limit is a whole number of frames, so each render call starts on a frame boundary if count
  // is whole frames. With 2 channels it is 2 * kScratchFrames samples, the size the scratch gets
  // at opening; a longer device buffer takes several rounds.
  const std::size_t chunk_limit = std::max<std::size_t>(state.channels, 1) * kScratchFrames;
  for (std::size_t done = 0; done < count;) {
    const std::size_t chunk = std::min(count - done, chunk_limit);
    state.engine->render(state.scratch.data(), chunk, state.channels);
    for (std::size_t i = 0; i < chunk; ++i) {
      out[done + i] = convert(state.scratch[i]);
    }
    done += chunk;
  }
}

template <typename Int>
void input_integer(InputCallbackState& state, const Int* in, std::size_t count, float scale) {
  // The same limit as for output keeps every chunk within the scratch buffer, whatever size the
  // device hands over.
  const std::size_t chunk_limit = std::max<std::size_t>(state.channels, 1) * kScratchFrames;
  for (std::size_t done = 0; done < count;) {
    const std::size_t chunk = std::min(count - done, chunk_limit);
    for (std::size_t i = 0; i < chunk; ++i) {
      // The scale is the size of the integer's negative range, so results stay within -1 to 1: in
      // 16 bits, -32768 becomes -1.0 and 16384 becomes 0.5.
      state.scratch[i] = static_cast<float>(in[done + i]) / scale;
    }
    state.input.push_input(state.scratch.data(), chunk);
    done += chunk;
  }
}

// The three settings every backend refuses, checked here in this order.
std::expected<void, base::AudioError> check_settings(const StreamConfig& config) {
  if (config.channels == 0) return std::unexpected(base::AudioError::device("channel count must be at least 1"));
  if (config.rate == 0) return std::unexpected(base::AudioError::device("sample rate must be at least 1 Hz"));
  // An empty fixed_buffer does not compare equal to 0, so leaving the size to the device passes
  // and only an explicit 0 is refused.
  if (config.fixed_buffer == 0U) return std::unexpected(base::AudioError::device("buffer size must be greater than 0"));
  return {};
}

bool integer_format(SampleFormat format) { return format == SampleFormat::I16 || format == SampleFormat::I32; }
bool usable_format(SampleFormat format) { return format == SampleFormat::F32 || integer_format(format); }

StreamSettings settings_of(const StreamConfig& config) {
  return {.channels = config.channels, .rate = config.rate, .fixed_buffer = config.fixed_buffer,
          .format = config.format};
}

// The returned callback holds a share of the state, which keeps the engine and scratch buffer
// alive for as long as the library keeps the callback.
DataCallback output_callback(std::shared_ptr<OutputCallbackState> state, SampleFormat format) {
  switch (format) {
    case SampleFormat::I16:
      return [state](void* samples, std::size_t count, StreamInstants at) {
        output_callback_i16(*state, static_cast<std::int16_t*>(samples), count, at);
      };
    case SampleFormat::I32:
      return [state](void* samples, std::size_t count, StreamInstants at) {
        output_callback_i32(*state, static_cast<std::int32_t*>(samples), count, at);
      };
    // Only F32 arrives here, because the open functions refuse what usable_format rejects before
    // they make a callback; the samples of another format would be misread as floats.
    default:
      return [state](void* samples, std::size_t count, StreamInstants at) {
        output_callback_f32(*state, static_cast<float*>(samples), count, at);
      };
  }
}

DataCallback input_callback(std::shared_ptr<InputCallbackState> state, SampleFormat format) {
  switch (format) {
    case SampleFormat::I16:
      return [state](void* samples, std::size_t count, StreamInstants at) {
        input_callback_i16(*state, static_cast<const std::int16_t*>(samples), count, at);
      };
    case SampleFormat::I32:
      return [state](void* samples, std::size_t count, StreamInstants at) {
        input_callback_i32(*state, static_cast<const std::int32_t*>(samples), count, at);
      };
    default:
      return [state](void* samples, std::size_t count, StreamInstants at) {
        input_callback_f32(*state, static_cast<const float*>(samples), count, at);
      };
  }
}

ErrorCallback error_callback(std::shared_ptr<StreamStatus> status) {
  // The callback owns a share of the status, so an error reported late still finds it alive.
  return [status](const DeviceError& error) { on_stream_error(*status, error); };
}

std::expected<std::unique_ptr<AudioStream>, base::AudioError> build_and_play(
    DeviceLibrary& library, AudioDevice& device, Direction direction, const StreamConfig& config,
    DataCallback data, ErrorCallback error) {
  // Checked before the library is called, so a refused configuration never reaches build_stream.
  if (auto checked = check_settings(config); !checked) return std::unexpected(checked.error());
  auto stream = library.build_stream(device, direction, settings_of(config), std::move(data), std::move(error));
  if (!stream) return std::unexpected(map_device_error(stream.error()));
  // Returning here drops the stream just built, which frees the callbacks and the state they hold.
  if (auto played = (*stream)->play(); !played) return std::unexpected(map_device_error(played.error()));
  return std::move(*stream);
}

// The device travels with its configuration because opening still needs it to build the stream and
// read its name.
struct OpenedInput {
  std::unique_ptr<AudioDevice> device;
  StreamConfig config;
};

std::expected<OpenedInput, base::AudioError> input_device(DeviceLibrary& library, const StreamRequest& request) {
  auto device = find_device(library, request.device_id, Direction::Input);
  if (!device) return std::unexpected(device.error());
  auto config = choose_stream_config(**device, request, Direction::Input);
  if (!config) return std::unexpected(config.error());
  return OpenedInput{std::move(*device), *config};
}

}  // namespace

std::string device_id(std::string_view host, std::string_view uid) {
  std::string id(host);
  id += ':';
  id += uid;
  return id;
}

std::int16_t device_i16(float sample) {
  // Scaling by 32767 makes the range symmetric: 1.0 gives 32767 and -1.0 gives -32767. The cast
  // cuts towards zero, so 0.5 (16383.5) gives 16383.
  return saturate<std::int16_t>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
}

std::int32_t device_i32(float sample) {
  // -1.0 gives exactly -2147483648, while 1.0 scales to one past the top and relies on saturate to
  // become 2147483647.
  return saturate<std::int32_t>(std::clamp(sample, -1.0f, 1.0f) * 2147483648.0f);
}

base::AudioError map_device_error(const DeviceError& error) {
  switch (error.kind) {
    case DeviceErrorKind::RouteChanged:
    case DeviceErrorKind::DeviceNotAvailable:
    case DeviceErrorKind::StreamInvalidated:
      // These three kinds all mean the device is gone, and any message they carry is dropped.
      return base::AudioError::no_device();
    case DeviceErrorKind::PermissionDenied:
      return base::AudioError::microphone_denied();
    default:
      // The text is copied into a string because the library keeps its message only for the
      // duration of the reporting call.
      return base::AudioError::device(std::string(error.text()));
  }
}

std::expected<std::unique_ptr<AudioDevice>, base::AudioError> find_device(
    DeviceLibrary& library, const std::optional<std::string>& id, Direction direction) {
  if (id) {
    // Splitting at the first colon lets a UID contain colons: "alsa:hw:0" gives host "alsa" and
    // UID "hw:0".
    const std::size_t colon = id->find(':');
    if (colon != std::string::npos && library.has_host(std::string_view(*id).substr(0, colon))) {
      const std::string_view host = std::string_view(*id).substr(0, colon);
      const std::string_view uid = std::string_view(*id).substr(colon + 1);
      if (auto devices = library.devices()) {
        for (auto& device : *devices) {
          const auto device_uid = device->uid();
          // The UID must match exactly, while the host may differ in ASCII case, as in has_host. A
          // device whose UID cannot be read is passed over.
          if (device_uid && *device_uid == uid && equal_ascii_case(device->host(), host)) {
            return std::move(device);
          }
        }
      }
    }
  }
  // Reached without an identifier, and also when it has no colon, names an unknown host, matches
  // no device or the list cannot be read. A chosen device that was unplugged is thus replaced by
  // the default without an error.
  auto fallback = library.default_device(direction);
  if (!fallback || *fallback == nullptr) return std::unexpected(base::AudioError::no_device());
  return std::move(*fallback);
}

std::expected<StreamConfig, base::AudioError> choose_stream_config(
    const AudioDevice& device, const StreamRequest& request, Direction direction) {
  std::uint32_t rate = 0;
  // A requested rate is taken as it is, and the range search below decides whether the device
  // supports it; the default rate is not even read then.
  if (request.rate) {
    rate = *request.rate;
  } else {
    auto default_rate = device.default_rate(direction);
    if (!default_rate) return std::unexpected(map_device_error(default_rate.error()));
    rate = *default_rate;
  }
  auto ranges = device.ranges(direction);
  if (!ranges) return std::unexpected(map_device_error(ranges.error()));

  const ConfigRange* chosen = nullptr;
  // Format outranks channel count: a mono F32 range that holds the rate wins over a stereo I16
  // one.
  for (const SampleFormat format : {SampleFormat::F32, SampleFormat::I32, SampleFormat::I16}) {
    for (const ConfigRange& range : *ranges) {
      if (range.format != format || range.min_rate > rate || rate > range.max_rate) continue;
      // Channels count only up to 2, and a tie goes to the later range. Ranges of 1, 2 and 8
      // channels compare as 1, 2 and 2, so the last one is chosen and the stream opens with 8
      // channels.
      if (chosen == nullptr || std::min<std::uint16_t>(range.channels, 2) >= std::min<std::uint16_t>(chosen->channels, 2)) {
        chosen = &range;
      }
    }
    if (chosen != nullptr) break;
  }
  if (chosen == nullptr) {
    return std::unexpected(base::AudioError::device(
        "the device does not play " + std::to_string(rate) + " Hz in a format we support"));
  }
  StreamConfig config{.channels = chosen->channels, .rate = rate, .fixed_buffer = std::nullopt,
                      .format = chosen->format};
  // A size outside the reported limits is not an error; fixed_buffer stays empty and the device
  // uses its default. With limits of 64 to 2048, a request for 4096 is ignored. When the range
  // reports no limits, the size is passed on unchecked.
  if (const auto frames = request.buffer_frames;
      frames && (!chosen->buffer || (chosen->buffer->first <= *frames && *frames <= chosen->buffer->second))) {
    config.fixed_buffer = *frames;
  }
  return config;
}

void output_callback_f32(OutputCallbackState& state, float* out, std::size_t count, StreamInstants at) {
  store_latency(*state.status, at.device_ns, at.callback_ns);
  // The device buffer is already float, so the engine renders straight into it without the scratch
  // buffer.
  state.engine->render(out, count, state.channels);
}

void output_callback_i32(OutputCallbackState& state, std::int32_t* out, std::size_t count, StreamInstants at) {
  store_latency(*state.status, at.device_ns, at.callback_ns);
  output_integer<std::int32_t, device_i32>(state, out, count);
}

void output_callback_i16(OutputCallbackState& state, std::int16_t* out, std::size_t count, StreamInstants at) {
  store_latency(*state.status, at.device_ns, at.callback_ns);
  output_integer<std::int16_t, device_i16>(state, out, count);
}

void input_callback_f32(InputCallbackState& state, const float* in, std::size_t count, StreamInstants at) {
  // Capture happens before the callback, so the instants are swapped compared with output.
  store_latency(*state.status, at.callback_ns, at.device_ns);
  state.input.push_input(in, count);
}

void input_callback_i32(InputCallbackState& state, const std::int32_t* in, std::size_t count, StreamInstants at) {
  store_latency(*state.status, at.callback_ns, at.device_ns);
  input_integer(state, in, count, 2147483648.0f);
}

void input_callback_i16(InputCallbackState& state, const std::int16_t* in, std::size_t count, StreamInstants at) {
  store_latency(*state.status, at.callback_ns, at.device_ns);
  input_integer(state, in, count, 32768.0f);
}

std::expected<OutputStream, base::AudioError> open_output_stream(
    DeviceLibrary& library, const std::optional<std::string>& device_id) {
  // This device is destroyed when the function returns while the stream lives on, so a library's
  // stream must not keep a reference to it.
  auto device = find_device(library, device_id, Direction::Output);
  if (!device) return std::unexpected(device.error());
  auto config = choose_stream_config(**device, StreamRequest{.device_id = device_id, .rate = std::nullopt, .buffer_frames = std::nullopt}, Direction::Output);
  if (!config) return std::unexpected(config.error());
  // The request above names no buffer size, so fixed_buffer is empty and the engine is created
  // with 1024. The engine must run at the stream's own rate, hence the configuration is chosen
  // first.
  EnginePair pair = create_engine(config->rate, config->fixed_buffer.value_or(1024));
  auto status = std::make_shared<StreamStatus>();
  if (!usable_format(config->format)) return std::unexpected(unsupported_format());

  auto state = std::make_shared<OutputCallbackState>();
  state->engine = std::move(pair.engine);
  state->status = status;
  state->channels = config->channels;
  // Sized before the stream starts, so that the integer callbacks need not allocate on the device
  // thread. F32 leaves it empty.
  if (integer_format(config->format)) state->scratch.assign(std::size_t{config->channels} * kScratchFrames, 0.0f);
  auto stream = build_and_play(library, **device, Direction::Output, *config,
                               output_callback(std::move(state), config->format), error_callback(status));
  if (!stream) return std::unexpected(stream.error());
  // The engine now belongs to the callback; the caller gets the handle and meter made with it.
  return OutputStream{std::move(*stream), std::move(status), std::move(pair.handle), std::move(pair.meter), *config};
}

std::expected<InputStream, base::AudioError> open_input_stream(
    DeviceLibrary& library, const StreamRequest& request, CaptureInput capture) {
  auto opened = input_device(library, request);
  if (!opened) return std::unexpected(opened.error());
  const StreamConfig& config = opened->config;
  auto status = std::make_shared<StreamStatus>();
  if (!usable_format(config.format)) return std::unexpected(unsupported_format());

  // The capture input moves into the state, so it is gone even if building the stream fails below;
  // a retry needs a new one.
  auto state = std::make_shared<InputCallbackState>(InputCallbackState{std::move(capture), {}, status, config.channels});
  if (integer_format(config.format)) state->scratch.assign(std::size_t{config.channels} * kScratchFrames, 0.0f);
  auto stream = build_and_play(library, *opened->device, Direction::Input, config,
                               input_callback(std::move(state), config.format), error_callback(status));
  if (!stream) return std::unexpected(stream.error());
  // A name that cannot be read does not make the opening fail.
  return InputStream{.name = opened->device->name().value_or(""), .sample_rate = config.rate,
                     .channels = config.channels, .stream = std::move(*stream), .status = std::move(status)};
}

std::expected<InputProbe, base::AudioError> probe_input_device(DeviceLibrary& library,
                                                               const StreamRequest& request) {
  // Device and configuration are chosen just as in open_input_stream, but no stream is built, so
  // success does not prove that the device will start.
  auto opened = input_device(library, request);
  if (!opened) return std::unexpected(opened.error());
  return InputProbe{.name = opened->device->name().value_or(""), .sample_rate = opened->config.rate,
                    .channels = opened->config.channels};
}

}  // namespace sound_app::engine
