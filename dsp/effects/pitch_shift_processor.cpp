#include "dsp/effects/pitch_shift_processor.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include "dsp/effects/biquad.h"
#include "dsp/effects/effect_math.h"
#include "dsp/stretcher_setup.h"

namespace sound_app::dsp {
namespace {

using RubberBand::RubberBandStretcher;

constexpr std::size_t kRetrieveFrames = 2048;
// The time ratio does not depend on the rate the stretcher is told. Told 24 kHz
// or less, it doubles its window for low ratios and reallocates its onset
// detector each time the ratio changes, so it is told at least 32 kHz: its
// window then stays 2048 frames at every ratio.
constexpr double kLowestPitchShiftRate = 32000.0;

double scale_of(double semitones) { return std::exp2(semitones / 12.0); }

// The extreme transpositions set_param can reach: 24 semitones and 100 cents
// either way.
const double kLowestScale = scale_of(-25.0);
const double kHighestScale = scale_of(25.0);

std::unique_ptr<RubberBandStretcher> make_stretcher(float rate, std::size_t channels,
                                                    double scale) {
  auto stretcher = std::make_unique<RubberBandStretcher>(
      stretcher_rate(static_cast<double>(rate), kLowestPitchShiftRate), channels,
      silent_stretcher_logger(),
      RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionThreadingNever |
          RubberBandStretcher::OptionEngineFaster | RubberBandStretcher::OptionTransientsSmooth,
      scale, 1.0);
  stretcher->setMaxProcessSize(PitchShiftProcessor::kChunkFrames);
  return stretcher;
}

// How far the output count can fall behind the input at any transposition: for
// the stretcher twice its start delay plus the input it asks for at the lowest
// pitch, where both are largest, and one chunk; then the resampler's own lag
// there.
std::size_t fifo_latency(RubberBandStretcher& stretcher, const VariableResampler& resampler,
                         double scale) {
  // Its output buffer grows with the ratio and never shrinks.
  stretcher.setTimeRatio(kHighestScale);
  stretcher.setTimeRatio(kLowestScale);
  const std::size_t delay = stretcher.getStartDelay();
  const std::size_t required = stretcher.getSamplesRequired();
  stretcher.setTimeRatio(scale);
  stretcher.reset();
  const auto delay_after_resampling = static_cast<std::size_t>(std::ceil(delay / kLowestScale));
  return 2 * delay_after_resampling + required + PitchShiftProcessor::kChunkFrames +
         resampler.lag_at(kLowestScale);
}

}  // namespace

// --- Output FIFO -------------------------------------------------------------

PitchShiftProcessor::OutputFifo::OutputFifo(std::size_t channels, std::size_t capacity)
    : rings_(channels, std::vector<float>(capacity, 0.0F)), capacity_(capacity) {}

void PitchShiftProcessor::OutputFifo::clear_to_silence(std::size_t frames) {
  for (auto& ring : rings_) {
    std::fill(ring.begin(), ring.end(), 0.0F);
  }
  read_ = 0;
  size_ = std::min(frames, capacity_);
}

void PitchShiftProcessor::OutputFifo::push(const std::vector<std::vector<float>>& source,
                                           std::size_t frames) {
  const std::size_t accepted = std::min(frames, capacity_ - size_);
  const std::size_t write = (read_ + size_) % capacity_;
  const std::size_t first = std::min(accepted, capacity_ - write);
  for (std::size_t c = 0; c < rings_.size(); ++c) {
    std::copy_n(source[c].begin(), first, rings_[c].begin() + static_cast<std::ptrdiff_t>(write));
    std::copy_n(source[c].begin() + static_cast<std::ptrdiff_t>(first), accepted - first,
                rings_[c].begin());
  }
  size_ += accepted;
}

std::size_t PitchShiftProcessor::OutputFifo::pop(ChannelPointers target, std::size_t offset,
                                                 std::size_t frames) {
  const std::size_t taken = std::min(frames, size_);
  const std::size_t first = std::min(taken, capacity_ - read_);
  for (std::size_t c = 0; c < rings_.size(); ++c) {
    const auto ring = rings_[c].begin();
    std::copy_n(ring + static_cast<std::ptrdiff_t>(read_), first, target[c] + offset);
    std::copy_n(ring, taken - first, target[c] + offset + first);
  }
  read_ = (read_ + taken) % capacity_;
  size_ -= taken;
  return taken;
}

// --- Processor ---------------------------------------------------------------

PitchShiftProcessor::PitchShiftProcessor(const session::PitchShift& settings, float rate,
                                         std::size_t channels)
    : KindProcessor(settings),
      channels_(std::clamp<std::size_t>(channels, 1, kMaxEffectChannels)),
      stretcher_(make_stretcher(rate, channels_, pitch_scale())),
      resampler_(channels_, kLowestScale, kHighestScale, pitch_scale()),
      lead_in_(fifo_latency(*stretcher_, resampler_, pitch_scale())),
      retrieved_(channels_, std::vector<float>(kRetrieveFrames, 0.0F)),
      silence_(kChunkFrames, 0.0F),
      fifo_(channels_, 2 * lead_in_ + 4 * kChunkFrames) {
  prime();
  latency_ = measure_delay();
  reset();
}

// The FIFO's lead-in is what the output count needs; where the stretcher puts a
// sound within its output is its own business. So the delay is measured once,
// with an impulse.
std::size_t PitchShiftProcessor::measure_delay() {
  constexpr std::size_t kLeadIn = 2 * kChunkFrames;
  const std::size_t frames = kLeadIn + lead_in_ + 4 * kChunkFrames;
  std::vector<std::vector<float>> probe(channels_, std::vector<float>(frames, 0.0F));
  probe[0][kLeadIn] = 1.0F;
  std::vector<float*> pointers;
  for (auto& channel : probe) pointers.push_back(channel.data());
  process(pointers, 0, frames);
  const auto& out = probe[0];
  std::size_t loudest = 0;
  for (std::size_t i = 1; i < frames; ++i) {
    if (std::fabs(out[i]) > std::fabs(out[loudest])) loudest = i;
  }
  return loudest > kLeadIn ? loudest - kLeadIn : 0;
}

PitchShiftProcessor::~PitchShiftProcessor() = default;

double PitchShiftProcessor::pitch_scale() const {
  const double semitones = clamp_low_high(settings().semitones, -24.0F, 24.0F);
  const double cents = clamp_low_high(settings().cents, -100.0F, 100.0F);
  return scale_of(semitones + cents / 100.0);
}

// Starts the FIFO with latency() frames of silence and feeds the stretcher the
// lead-in it asks for; the matching start of its output is dropped as it arrives,
// which lines its output up with its input.
void PitchShiftProcessor::prime() {
  fifo_.clear_to_silence(lead_in_);
  discard_ = stretcher_->getStartDelay();
  std::array<const float*, kMaxEffectChannels> silent_channels{};
  silent_channels.fill(silence_.data());
  std::size_t pad = stretcher_->getPreferredStartPad();
  while (pad > 0) {
    const std::size_t frames = std::min(pad, kChunkFrames);
    feed(silent_channels.data(), frames);
    pad -= frames;
  }
}

void PitchShiftProcessor::reset() {
  stretcher_->reset();
  resampler_.clear();
  prime();
}

void PitchShiftProcessor::settings_changed() {
  const double scale = pitch_scale();
  stretcher_->setTimeRatio(scale);
  resampler_.set_ratio(scale);
}

// Hands frames over in pieces no larger than the stretcher asks for, collecting
// its output after each: larger pieces make it fall further behind.
void PitchShiftProcessor::feed(const float* const* input, std::size_t frames) {
  std::array<const float*, kMaxEffectChannels> pieces{};
  std::size_t done = 0;
  while (done < frames) {
    const std::size_t wanted = std::max<std::size_t>(1, stretcher_->getSamplesRequired());
    const std::size_t piece = std::min(frames - done, wanted);
    for (std::size_t c = 0; c < channels_; ++c) {
      pieces[c] = input[c] + done;
    }
    stretcher_->process(pieces.data(), piece, false);
    done += piece;
    drain_stretcher();
  }
}

void PitchShiftProcessor::drain_stretcher() {
  std::array<float*, kMaxEffectChannels> outputs{};
  for (std::size_t c = 0; c < channels_; ++c) {
    outputs[c] = retrieved_[c].data();
  }
  for (int available = stretcher_->available(); available > 0;
       available = stretcher_->available()) {
    const std::size_t frames = stretcher_->retrieve(
        outputs.data(), std::min(static_cast<std::size_t>(available), kRetrieveFrames));
    if (frames == 0) {
      break;
    }
    const std::size_t dropped = std::min(discard_, frames);
    discard_ -= dropped;
    std::array<const float*, kMaxEffectChannels> stretched{};
    for (std::size_t c = 0; c < channels_; ++c) {
      stretched[c] = retrieved_[c].data() + dropped;
    }
    resampler_.process(stretched.data(), frames - dropped,
                       [this](const std::vector<std::vector<float>>& resampled,
                              std::size_t count) { fifo_.push(resampled, count); });
  }
}

void PitchShiftProcessor::process(ChannelPointers channels, std::size_t start, std::size_t end) {
  if (channels.size() < channels_ || start >= end) {
    return;
  }
  std::array<const float*, kMaxEffectChannels> input{};
  for (std::size_t chunk_start = start; chunk_start < end; chunk_start += kChunkFrames) {
    const std::size_t frames = std::min(kChunkFrames, end - chunk_start);
    for (std::size_t c = 0; c < channels_; ++c) {
      input[c] = channels[c] + chunk_start;
    }
    feed(input.data(), frames);
    const std::size_t delivered = fifo_.pop(channels.first(channels_), chunk_start, frames);
    if (delivered < frames) {
      shortfall_frames_ += frames - delivered;
      for (std::size_t c = 0; c < channels_; ++c) {
        std::fill(channels[c] + chunk_start + delivered, channels[c] + chunk_start + frames, 0.0F);
      }
    }
  }
}

}  // namespace sound_app::dsp
