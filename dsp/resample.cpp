#include "dsp/resample.h"

#include <soxr.h>

#include <cmath>
#include <string>
#include <vector>

#include "session/limits.h"

namespace sound_app::dsp {

std::expected<ChannelList, base::AudioError> resample(const AudioBuffer& buffer,
                                                      std::uint32_t rate) {
  if (rate == 0 || buffer.sample_rate == 0) {
    return std::unexpected(base::AudioError::invalid_request("sample rate 0"));
  }
  if (buffer.channels.empty() || rate == buffer.sample_rate) {
    return buffer.channels;
  }
  const std::size_t frames = buffer.frames();
  const long double exact = static_cast<long double>(frames) * rate / buffer.sample_rate;
  // Room for the converter's rounding of the output length.
  const long double room = std::ceil(exact) + 1;
  const auto max_samples = static_cast<long double>(session::AudioLimits{}.max_samples);
  if (room * static_cast<long double>(buffer.channels.size()) > max_samples) {
    return std::unexpected(base::AudioError::over_limit("too much audio to hold in memory"));
  }
  const auto capacity = static_cast<std::size_t>(room);
  ChannelList out(buffer.channels.size(), std::vector<float>(capacity, 0.0F));
  std::vector<const float*> inputs;
  std::vector<float*> outputs;
  for (std::size_t c = 0; c < buffer.channels.size(); ++c) {
    inputs.push_back(buffer.channels[c].data());
    outputs.push_back(out[c].data());
  }
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
  std::size_t written = 0;
  const soxr_error_t error = soxr_oneshot(
      buffer.sample_rate, rate, static_cast<unsigned>(buffer.channels.size()), inputs.data(),
      frames, nullptr, outputs.data(), capacity, &written, &io, &quality, nullptr);
  if (error != nullptr) {
    return std::unexpected(
        base::AudioError::invalid_request(std::string("resampling failed: ") + error));
  }
  for (auto& channel : out) {
    channel.resize(written);
  }
  return out;
}

}  // namespace sound_app::dsp
