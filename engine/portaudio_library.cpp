/*
 * Puts PortAudio behind the engine's device and stream interfaces. open() starts PortAudio,
 * device_at() turns a device index into a PortAudioDevice with its probed ranges, and
 * build_stream() opens a stopped stream on such a device, which play() then starts. From there
 * PortAudio calls on_data for each buffer and on_finished at the end, and both reach the caller
 * through a Callbacks block the stream owns. The library and its streams share a counter of
 * streams, which refresh_devices() reads before it restarts PortAudio.
 */
#include "engine/portaudio_library.h"

#include <portaudio.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <string_view>

#include "engine/device_info.h"

namespace sound_app::engine {
namespace {

// Gives the host APIs with a case a fixed short name; for others the API's own name is lowered in
// ASCII and loses its spaces, so "Windows WASAPI" becomes "windowswasapi". The result is also part
// of the key in probed_.
std::string host_name(PaHostApiIndex index) {
  const PaHostApiInfo* info = Pa_GetHostApiInfo(index);
  if (info == nullptr) return "unknown";
  switch (info->type) {
    case paALSA: return "alsa";
    case paJACK: return "jack";
    case paCoreAudio: return "coreaudio";
    case paOSS: return "oss";
    default: break;
  }
  std::string name;
  for (const char c : std::string_view(info->name)) {
    if (c != ' ') name += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  return name;
}

// None of these carries paNonInterleaved, so a stream's channels arrive interleaved in one buffer.
// A format without a case of its own maps to 32-bit float.
PaSampleFormat pa_format(SampleFormat format) {
  switch (format) {
    case SampleFormat::I32: return paInt32;
    case SampleFormat::I16: return paInt16;
    case SampleFormat::I24: return paInt24;
    case SampleFormat::U8: return paUInt8;
    default: return paFloat32;
  }
}

// Fractions of a nanosecond are cut off; 0.5 s gives 500000000.
std::int64_t to_ns(PaTime seconds) { return static_cast<std::int64_t>(seconds * 1e9); }

class PortAudioDevice final : public AudioDevice {
 public:
  PortAudioDevice(int index, const PaDeviceInfo& info, std::vector<ConfigRange> output,
                  std::vector<ConfigRange> input)
      : index_(index), info_(info), output_(std::move(output)), input_(std::move(input)) {}
  std::string host() const override { return host_name(info_.hostApi); }
  DeviceResult<std::string> uid() const override { return std::string(info_.name); }
  DeviceResult<std::string> name() const override { return std::string(info_.name); }
  DeviceResult<std::vector<ConfigRange>> ranges(Direction direction) const override {
    return direction == Direction::Output ? output_ : input_;
  }
  DeviceResult<std::uint32_t> default_rate(Direction) const override {
    return static_cast<std::uint32_t>(info_.defaultSampleRate);
  }
  int index() const { return index_; }
  const PaDeviceInfo& info() const { return info_; }

 private:
  int index_;
  // A shallow copy: the name it points to belongs to PortAudio and lasts until Pa_Terminate, so
  // uid() and name() rely on PortAudio not having been restarted since.
  PaDeviceInfo info_;
  std::vector<ConfigRange> output_;
  std::vector<ConfigRange> input_;
};

// Per format: each supported standard rate and the default rate, as one-rate
// ranges, for the most channels and then for stereo when that is fewer.
std::vector<ConfigRange> probe_ranges(int index, const PaDeviceInfo& info, Direction direction) {
  const int most = direction == Direction::Output ? info.maxOutputChannels : info.maxInputChannels;
  std::vector<ConfigRange> ranges;
  // A device with no channels in this direction, such as a microphone asked for output, gets an
  // empty list.
  if (most <= 0) return ranges;
  // Eight channels give {8, 2}; stereo gives {2} and mono {1}, so no count is probed twice.
  std::vector<int> counts = {most};
  if (most > 2) counts.push_back(2);
  std::vector<std::uint32_t> rates(STANDARD_SAMPLE_RATES.begin(), STANDARD_SAMPLE_RATES.end());
  const auto default_rate = static_cast<std::uint32_t>(info.defaultSampleRate);
  // Added only when missing, or the default rate would yield each of its ranges twice.
  if (std::find(rates.begin(), rates.end(), default_rate) == rates.end()) rates.push_back(default_rate);
  for (const SampleFormat format : {SampleFormat::F32, SampleFormat::I32, SampleFormat::I16}) {
    for (const int channels : counts) {
      PaStreamParameters parameters{index, channels, pa_format(format),
                                    direction == Direction::Output ? info.defaultLowOutputLatency
                                                                   : info.defaultLowInputLatency,
                                    nullptr};
      for (const std::uint32_t rate : rates) {
        // Just one side is passed, so the answer holds for this direction alone and not for input
        // and output used together.
        const PaStreamParameters* in = direction == Direction::Input ? &parameters : nullptr;
        const PaStreamParameters* out = direction == Direction::Output ? &parameters : nullptr;
        if (Pa_IsFormatSupported(in, out, rate) == paFormatIsSupported) {
          ranges.push_back({static_cast<std::uint16_t>(channels), format, rate, rate, std::nullopt});
        }
      }
    }
  }
  return ranges;
}

class PortAudioStream final : public AudioStream {
 public:
  // What the static PortAudio callbacks need, kept on the heap so that the address given to
  // Pa_OpenStream stays the same for the stream's whole life. The stopping flag is atomic because
  // the destructor sets it while PortAudio may read it from its own thread.
  struct Callbacks {
    DataCallback data;
    ErrorCallback error;
    Direction direction;
    std::size_t channels = 0;
    std::atomic<bool> stopping{false};
  };

  PortAudioStream(std::unique_ptr<Callbacks> callbacks, std::shared_ptr<std::atomic<int>> open_streams)
      : callbacks_(std::move(callbacks)), open_streams_(std::move(open_streams)) {
    // Counted from construction, before open() is tried; the destructor takes the count back even
    // when opening failed.
    ++*open_streams_;
  }
  ~PortAudioStream() override {
    if (stream_ != nullptr) {
      // Must come before the stop: stopping also runs on_finished, which would otherwise report a
      // wanted end as a lost device.
      callbacks_->stopping = true;
      Pa_StopStream(stream_);
      // Closed before callbacks_ is destroyed, since PortAudio holds a raw pointer to that block
      // until then.
      Pa_CloseStream(stream_);
    }
    // Lowered only after the close, so a count of zero means that no stream of ours is still open
    // in PortAudio.
    --*open_streams_;
  }
  PortAudioStream(const PortAudioStream&) = delete;
  PortAudioStream& operator=(const PortAudioStream&) = delete;
  // Call once, before play(). The stream is opened for one direction, with the other side's
  // parameters null, and stays stopped.
  DeviceResult<void> open(const PortAudioDevice& device, const StreamSettings& settings) {
    PaStreamParameters parameters{device.index(), settings.channels, pa_format(settings.format),
                                  callbacks_->direction == Direction::Output
                                      ? device.info().defaultLowOutputLatency
                                      : device.info().defaultLowInputLatency,
                                  nullptr};
    const bool output = callbacks_->direction == Direction::Output;
    // Without a fixed buffer PortAudio chooses the size, and the frame count may then differ from
    // one callback to the next.
    const PaError opened = Pa_OpenStream(&stream_, output ? nullptr : &parameters, output ? &parameters : nullptr,
                                         settings.rate, settings.fixed_buffer.value_or(paFramesPerBufferUnspecified),
                                         paNoFlag, &PortAudioStream::on_data, callbacks_.get());
    if (opened != paNoError) {
      // Leaves the destructor nothing to stop or close after a failed open.
      stream_ = nullptr;
      return std::unexpected(device_error_of(opened));
    }
    // Set in time for on_data, which cannot run until Pa_StartStream; the finished callback
    // likewise has to be set while the stream is stopped.
    callbacks_->channels = settings.channels;
    Pa_SetStreamFinishedCallback(stream_, &PortAudioStream::on_finished);
    return {};
  }
  DeviceResult<void> play() override {
    if (const PaError started = Pa_StartStream(stream_); started != paNoError) {
      return std::unexpected(device_error_of(started));
    }
    return {};
  }

 private:
  // Runs on PortAudio's audio thread, so the data and error callbacks must not block.
  static int on_data(const void* input, void* output, unsigned long frames,
                     const PaStreamCallbackTimeInfo* time, PaStreamCallbackFlags flags, void* user) {
    auto& callbacks = *static_cast<Callbacks*>(user);
    // A dropout is reported and the buffer is still handled; the stream goes on.
    if ((flags & (paInputUnderflow | paInputOverflow | paOutputUnderflow | paOutputOverflow)) != 0) {
      callbacks.error(DeviceError{DeviceErrorKind::Xrun, {}});
    }
    // Counts samples, not frames: 256 stereo frames make 512.
    const std::size_t count = frames * callbacks.channels;
    if (callbacks.direction == Direction::Output) {
      callbacks.data(output, count, {to_ns(time->currentTime), to_ns(time->outputBufferDacTime)});
    } else {
      // Output and input share one callback type with a writable pointer, hence the cast; captured
      // data is only to be read.
      callbacks.data(const_cast<void*>(input), count, {to_ns(time->currentTime), to_ns(time->inputBufferAdcTime)});
    }
    return paContinue;
  }
  // A stream that ends without being asked to has lost its device.
  static void on_finished(void* user) {
    auto& callbacks = *static_cast<Callbacks*>(user);
    if (!callbacks.stopping) callbacks.error(DeviceError{DeviceErrorKind::StreamInvalidated, {}});
  }

  std::unique_ptr<Callbacks> callbacks_;
  std::shared_ptr<std::atomic<int>> open_streams_;
  PaStream* stream_ = nullptr;
};

}  // namespace

// Sorts PortAudio's codes into the engine's kinds, with PortAudio's text for most of them. Call it
// straight after the failure, because the host error details come from PortAudio's record of the
// last one.
DeviceError device_error_of(int pa_error) {
  switch (pa_error) {
    case paDeviceUnavailable:
      return {DeviceErrorKind::DeviceBusy, Pa_GetErrorText(pa_error)};
    case paInvalidChannelCount:
    case paInvalidSampleRate:
    case paSampleFormatNotSupported:
    case paBadIODeviceCombination:
      return {DeviceErrorKind::UnsupportedConfig, Pa_GetErrorText(pa_error)};
    case paInsufficientMemory:
      return {DeviceErrorKind::ResourceExhausted, Pa_GetErrorText(pa_error)};
    case paInvalidDevice:
      return {DeviceErrorKind::DeviceNotAvailable, Pa_GetErrorText(pa_error)};
    case paNotInitialized:
    case paHostApiNotFound:
    case paInvalidHostApi:
      return {DeviceErrorKind::HostUnavailable, Pa_GetErrorText(pa_error)};
    case paUnanticipatedHostError: {
      const PaHostErrorInfo* host = Pa_GetLastHostErrorInfo();
      if (host != nullptr && (host->errorCode == EACCES || host->errorCode == EPERM)) {
        return {DeviceErrorKind::PermissionDenied, {}};
      }
      return {DeviceErrorKind::Backend, host != nullptr && host->errorText != nullptr ? host->errorText : ""};
    }
    default:
      return {DeviceErrorKind::Other, Pa_GetErrorText(pa_error)};
  }
}

std::expected<std::unique_ptr<PortAudioLibrary>, base::AudioError> PortAudioLibrary::open() {
  ::setenv("JACK_NO_START_SERVER", "1", 0);
  if (const PaError started = Pa_Initialize(); started != paNoError) {
    return std::unexpected(base::AudioError::device(std::string(device_error_of(started).text())));
  }
  // Uses new because the constructor is private and out of reach for std::make_unique.
  return std::unique_ptr<PortAudioLibrary>(new PortAudioLibrary());
}

// Balances the Pa_Initialize of open() or of the last refresh.
PortAudioLibrary::~PortAudioLibrary() { Pa_Terminate(); }

DeviceResult<bool> PortAudioLibrary::refresh_devices() {
  if (open_streams_->load() > 0) return false;
  // PortAudio scans for devices when it initializes and counts its initializations, so a full
  // terminate is needed before the new start. Device indices from before may then mean other
  // devices.
  Pa_Terminate();
  probed_.clear();
  if (const PaError started = Pa_Initialize(); started != paNoError) return std::unexpected(device_error_of(started));
  return true;
}

// When PortAudio reports an error, the count is negative, the loop does not run and the answer is
// false.
bool PortAudioLibrary::has_host(std::string_view host) const {
  for (PaHostApiIndex i = 0; i < Pa_GetHostApiCount(); ++i) {
    if (equal_ascii_case(host_name(i), host)) return true;
  }
  return false;
}

// Returns null for an index PortAudio does not know. Ranges are probed on first sight of a host,
// name and direction, and later calls copy them from probed_ until a refresh clears it.
std::unique_ptr<AudioDevice> PortAudioLibrary::device_at(int index) {
  const PaDeviceInfo* info = Pa_GetDeviceInfo(index);
  if (info == nullptr) return nullptr;
  auto ranges_of = [&](Direction direction) {
    const auto key = std::pair{host_name(info->hostApi) + ":" + info->name, direction};
    auto found = probed_.find(key);
    if (found == probed_.end()) found = probed_.emplace(key, probe_ranges(index, *info, direction)).first;
    return found->second;
  };
  return std::make_unique<PortAudioDevice>(index, *info, ranges_of(Direction::Output), ranges_of(Direction::Input));
}

DeviceResult<std::vector<std::unique_ptr<AudioDevice>>> PortAudioLibrary::devices() {
  const PaDeviceIndex count = Pa_GetDeviceCount();
  // A negative count is itself a PortAudio error code.
  if (count < 0) return std::unexpected(device_error_of(count));
  std::vector<std::unique_ptr<AudioDevice>> all;
  for (PaDeviceIndex i = 0; i < count; ++i) {
    if (auto device = device_at(i)) all.push_back(std::move(device));
  }
  return all;
}

DeviceResult<std::unique_ptr<AudioDevice>> PortAudioLibrary::default_device(Direction direction) {
  const PaDeviceIndex index = direction == Direction::Output ? Pa_GetDefaultOutputDevice() : Pa_GetDefaultInputDevice();
  if (index == paNoDevice) return std::unexpected(DeviceError{DeviceErrorKind::DeviceNotAvailable, {}});
  auto device = device_at(index);
  if (!device) return std::unexpected(DeviceError{DeviceErrorKind::DeviceNotAvailable, {}});
  return device;
}

DeviceResult<std::unique_ptr<AudioStream>> PortAudioLibrary::build_stream(
    AudioDevice& device, Direction direction, const StreamSettings& settings, DataCallback data,
    ErrorCallback error) {
  // A device from another library has no PortAudio index to open, so it is refused rather than
  // cast blindly.
  auto* ours = dynamic_cast<PortAudioDevice*>(&device);
  if (ours == nullptr) return std::unexpected(DeviceError{DeviceErrorKind::InvalidInput, "not a PortAudio device"});
  auto callbacks = std::make_unique<PortAudioStream::Callbacks>();
  callbacks->data = std::move(data);
  callbacks->error = std::move(error);
  callbacks->direction = direction;
  auto stream = std::make_unique<PortAudioStream>(std::move(callbacks), open_streams_);
  // Returning here drops the stream, which lowers the open count again.
  if (auto opened = stream->open(*ours, settings); !opened) return std::unexpected(opened.error());
  return stream;
}

}  // namespace sound_app::engine
