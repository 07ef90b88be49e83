#include "dsp/resample.h"

#include <soxr.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "session/limits.h"

namespace sound_app::dsp {

namespace {

constexpr std::size_t kBlockFrames = std::size_t{1} << 16;

}  // namespace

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
  // Each channel sized in place: a filled prototype to copy from would hold one more channel.
  ChannelList out(buffer.channels.size());
  for (auto& channel : out) {
    channel.resize(capacity);
  }
  std::vector<const float*> inputs;
  std::vector<float*> outputs;
  for (std::size_t c = 0; c < buffer.channels.size(); ++c) {
    inputs.push_back(buffer.channels[c].data());
    outputs.push_back(out[c].data());
  }
  const soxr_io_spec_t io = soxr_io_spec(SOXR_FLOAT32_S, SOXR_FLOAT32_S);
  const soxr_quality_spec_t quality = soxr_quality_spec(SOXR_VHQ, 0);
  soxr_error_t error = nullptr;
  const std::unique_ptr<soxr, decltype(&soxr_delete)> converter(
      soxr_create(buffer.sample_rate, rate, static_cast<unsigned>(buffer.channels.size()), &error, &io, &quality,
                  nullptr),
      &soxr_delete);
  // Fed a block at a time, so that the converter never holds a copy of the whole input;
  // an empty block at the end drains it.
  std::size_t read = 0;
  std::size_t written = 0;
  while (error == nullptr && converter) {
    const std::size_t block = std::min(kBlockFrames, frames - read);
    std::vector<const float*> in_at(inputs.size());
    std::vector<float*> out_at(outputs.size());
    for (std::size_t c = 0; c < inputs.size(); ++c) {
      in_at[c] = inputs[c] + read;
      out_at[c] = outputs[c] + written;
    }
    std::size_t used = 0;
    std::size_t made = 0;
    error = soxr_process(converter.get(), block > 0 ? in_at.data() : nullptr, block, &used, out_at.data(),
                         capacity - written, &made);
    read += used;
    written += made;
    if (used == 0 && made == 0) break;  // drained, or no room left
  }
  if (error != nullptr || !converter) {
    return std::unexpected(base::AudioError::invalid_request(std::string("resampling failed: ") +
                                                             (error != nullptr ? error : "no converter")));
  }
  for (auto& channel : out) {
    channel.resize(written);
  }
  return out;
}

}  // namespace sound_app::dsp
