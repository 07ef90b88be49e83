/*
 * Wraps a libebur128 state. Creation chooses the library mode from the readings wanted, blocks of
 * frames are then fed in, and the reading methods query what has accumulated so far. A refusal by
 * the library is an error when creating or feeding, but an empty value or NaN when reading. The
 * free peak functions create a meter only to check the rate, and take the peak itself from
 * true_peak_of, with one task for each channel.
 */
#include "dsp/analysis/loudness_meter.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "dsp/analysis/parallel_tasks.h"
#include "dsp/analysis/true_peak.h"

namespace sound_app::dsp {
namespace {

int mode_of(MeterReadings readings) {
  switch (readings) {
    case MeterReadings::Integrated:
      return EBUR128_MODE_I | EBUR128_MODE_HISTOGRAM;
    case MeterReadings::Loudness:
      return EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I | EBUR128_MODE_LRA |
             EBUR128_MODE_HISTOGRAM;
    case MeterReadings::Peaks:
      break;
  }
  return EBUR128_MODE_SAMPLE_PEAK | EBUR128_MODE_TRUE_PEAK;
}

// What `read`, one of the meter's loudness readings, gives when it succeeds with
// a finite value.
std::optional<double> finite_reading(ebur128_state* state, int (*read)(ebur128_state*, double*)) {
  double value = 0.0;
  // libebur128 can succeed with minus infinity, as it does for silence, so success alone does not
  // make a reading.
  if (read(state, &value) != EBUR128_SUCCESS || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

void LoudnessMeter::Release::operator()(ebur128_state* state) const {
  // The library wants the address of the pointer so that it can null it; here that is only the
  // local copy, which the unique_ptr has already given up.
  ebur128_destroy(&state);
}

std::expected<LoudnessMeter, base::AudioError> LoudnessMeter::create(std::size_t channels,
                                                                     std::uint32_t sample_rate,
                                                                     MeterReadings readings) {
  ebur128_state* state = nullptr;
  // The count is narrowed to unsigned below, so a larger one would wrap to a wrong but plausible
  // number. A failed test leaves state null and shares the error path with a refusal by the
  // library.
  if (channels <= 0xFFFFFFFFu && sample_rate > 0) {
    state = ebur128_init(static_cast<unsigned>(channels), sample_rate, mode_of(readings));
  }
  if (state == nullptr) {
    return std::unexpected(base::AudioError::invalid_request(
        fmt::format("the loudness meter refused {} channels at {} Hz", channels, sample_rate)));
  }
  // From here the meter owns the state and its Release frees it.
  return LoudnessMeter(state, channels);
}

std::expected<void, base::AudioError> LoudnessMeter::add_frames(
    std::span<const std::vector<float>> channels, std::size_t start, std::size_t end) {
  // Needs start <= end, as the subtraction is unsigned, and at least channels_ lists that each
  // reach end; none of this is checked here.
  const std::size_t frames = end - start;
  const float* block = channels.front().data() + start;  // one channel is its own interleaving
  if (channels_ > 1) {
    interleaved_.resize(frames * channels_);
    for (std::size_t c = 0; c < channels_; ++c) {
      const float* source = channels[c].data() + start;
      float* target = interleaved_.data() + c;
      // With two channels, frame 3 of channel 1 lands at 1 + 3 * 2 = 7.
      for (std::size_t i = 0; i < frames; ++i) target[i * channels_] = source[i];
    }
    block = interleaved_.data();
  }
  if (ebur128_add_frames_float(state_.get(), block, frames) != EBUR128_SUCCESS) {
    return std::unexpected(base::AudioError::invalid_request(
        fmt::format("the loudness meter refused a block of {} frames", frames)));
  }
  return {};
}

std::optional<double> LoudnessMeter::momentary() const {
  return finite_reading(state_.get(), ebur128_loudness_momentary);
}

std::optional<double> LoudnessMeter::short_term() const {
  return finite_reading(state_.get(), ebur128_loudness_shortterm);
}

std::optional<double> LoudnessMeter::integrated() const {
  return finite_reading(state_.get(), ebur128_loudness_global);
}

std::optional<double> LoudnessMeter::loudness_range() const {
  return finite_reading(state_.get(), ebur128_loudness_range);
}

double LoudnessMeter::sample_peak(std::size_t channel) const {
  double value = 0.0;
  // A meter created without MeterReadings::Peaks lacks the sample peak mode, so the library
  // refuses and the result is NaN.
  if (ebur128_sample_peak(state_.get(), static_cast<unsigned>(channel), &value) !=
      EBUR128_SUCCESS) {
    return std::nan("");
  }
  return value;
}

double LoudnessMeter::true_peak(std::size_t channel) const {
  double value = 0.0;
  if (ebur128_true_peak(state_.get(), static_cast<unsigned>(channel), &value) !=
      EBUR128_SUCCESS) {
    return std::nan("");
  }
  // fmax ignores a NaN operand, so an unreadable sample peak leaves the true peak as it is.
  return std::fmax(value, sample_peak(channel));
}

std::expected<double, base::AudioError> channel_peak(const std::vector<float>& samples,
                                                     std::uint32_t sample_rate) {
  // The meter says which rates can be measured; the oversampling itself runs here.
  if (auto meter = LoudnessMeter::create(1, sample_rate, MeterReadings::Peaks); !meter) {
    return std::unexpected(meter.error());
  }
  return true_peak_of(samples, sample_rate);
}

std::expected<std::vector<double>, base::AudioError> channel_peaks(const AudioBuffer& buffer) {
  if (buffer.channels.empty()) {
    return std::unexpected(base::AudioError::invalid_request("no channels"));
  }
  const std::size_t count = buffer.channels.size();
  // One slot for each channel exists before the tasks start, and each task writes only its own, so
  // no lock is needed.
  std::vector<std::expected<double, base::AudioError>> peaks(count, 0.0);
  for_each_task(count, [&](std::size_t c) {
    peaks[c] = channel_peak(buffer.channels[c], buffer.sample_rate);
  });
  std::vector<double> out;
  out.reserve(count);
  // Errors are looked at in channel order after the tasks, so when several channels fail the
  // lowest one's error is returned, whichever task ended first.
  for (auto& peak : peaks) {
    if (!peak) return std::unexpected(peak.error());
    out.push_back(*peak);
  }
  return out;
}

}  // namespace sound_app::dsp
