#include "dsp/effects/pitch_shift_processor.h"

#include <rubberband/RubberBandStretcher.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "dsp/effects/biquad.h"
#include "dsp/effects/effect_math.h"
#include "dsp/stretcher_setup.h"

namespace sound_app::dsp {
namespace {

using RubberBand::RubberBandStretcher;

constexpr std::size_t kRetrieveFrames = 2048;
// The pitch ratio does not depend on the rate the stretcher is told. Told 24 kHz
// or less, it doubles its window for low transpositions and reallocates its
// onset detector inside setPitchScale each time, so it is told at least 32 kHz:
// its window then stays 2048 frames at every pitch.
constexpr double kLowestPitchShiftRate = 32000.0;
// The stretcher's resampler works with the fraction p/q nearest its ratio (the
// inverse of our pitch scale) and, each time the ratio changes, rebuilds a table
// of p phases: up to 96002 for an arbitrary pitch, which made an automated pitch
// cost six times a fixed one, and beyond the 88200 it reserves. So the scale it
// is given is the fraction nearest ours with a denominator (its p) of at most
// 8000, never more than 0.11 cents off.
constexpr std::int64_t kMostResamplerPhases = 8000;

// The fraction nearest x > 0 with a denominator of at most `most`: the last
// convergent of x's continued fraction within the bound, or the semiconvergent
// after it where that is nearer.
double nearest_fraction(double x, std::int64_t most) {
  std::int64_t p0 = 0, q0 = 1, p1 = 1, q1 = 0;
  double rest = x;
  for (int term = 0; term < 64; ++term) {
    const double whole = std::floor(rest);
    const auto a = static_cast<std::int64_t>(whole);
    const std::int64_t q2 = q0 + a * q1;
    if (q2 > most) break;
    const std::int64_t p2 = p0 + a * p1;
    p0 = std::exchange(p1, p2);
    q0 = std::exchange(q1, q2);
    const double fraction = rest - whole;
    if (fraction < 1e-12) break;
    rest = 1.0 / fraction;
  }
  const std::int64_t k = (most - q0) / q1;
  const double convergent = static_cast<double>(p1) / static_cast<double>(q1);
  const double semiconvergent =
      static_cast<double>(p0 + k * p1) / static_cast<double>(q0 + k * q1);
  return std::fabs(convergent - x) <= std::fabs(semiconvergent - x) ? convergent : semiconvergent;
}

double stretcher_scale(double semitones) {
  return nearest_fraction(std::exp2(semitones / 12.0), kMostResamplerPhases);
}

// The extreme transpositions set_param can reach: 24 semitones and 100 cents
// either way.
const double kLowestScale = stretcher_scale(-25.0);
const double kHighestScale = stretcher_scale(25.0);

std::unique_ptr<RubberBandStretcher> make_stretcher(float rate, std::size_t channels,
                                                    double scale) {
  auto stretcher = std::make_unique<RubberBandStretcher>(
      stretcher_rate(static_cast<double>(rate), kLowestPitchShiftRate), channels,
      silent_stretcher_logger(),
      RubberBandStretcher::OptionProcessRealTime | RubberBandStretcher::OptionThreadingNever |
          RubberBandStretcher::OptionEngineFaster |
          RubberBandStretcher::OptionPitchHighConsistency |
          RubberBandStretcher::OptionTransientsSmooth,
      1.0, scale);
  stretcher->setMaxProcessSize(PitchShiftProcessor::kChunkFrames);
  return stretcher;
}

// The resampler keeps two filter states and rebuilds the idle one in place each
// time the ratio changes; their buffers only ever grow, most at the extreme
// transpositions. So both states meet both extremes here, where allocating is
// allowed: the states take turns, and the unit scale in between makes each
// extreme fall to each state.
void grow_resampler_states(RubberBandStretcher& stretcher, std::size_t channels) {
  const std::array<double, 5> scales = {kHighestScale, kLowestScale, 1.0, kHighestScale,
                                        kLowestScale};
  const std::vector<float> silence(PitchShiftProcessor::kChunkFrames, 0.0F);
  const std::vector<const float*> inputs(channels, silence.data());
  std::vector<std::vector<float>> drained(channels, std::vector<float>(8192));
  std::vector<float*> outputs;
  for (auto& channel : drained) outputs.push_back(channel.data());
  for (const double scale : scales) {
    stretcher.setPitchScale(scale);
    for (int chunk = 0; chunk < 4; ++chunk) {
      stretcher.process(inputs.data(), silence.size(), false);
      while (stretcher.available() > 0) {
        stretcher.retrieve(outputs.data(), std::min<std::size_t>(stretcher.available(), 8192));
      }
    }
  }
}

// How far the stretcher's output count can fall behind its input at any
// transposition: twice the start delay plus the input it asks for at the lowest
// pitch, where both are largest, and one chunk. Read after growing the
// resampler, which ends at the lowest pitch.
std::size_t fifo_latency(RubberBandStretcher& stretcher, std::size_t channels, double scale) {
  grow_resampler_states(stretcher, channels);
  const std::size_t delay = stretcher.getStartDelay();
  const std::size_t required = stretcher.getSamplesRequired();
  stretcher.setPitchScale(scale);
  stretcher.reset();
  return 2 * delay + required + PitchShiftProcessor::kChunkFrames;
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
    : settings_(settings),
      channels_(std::clamp<std::size_t>(channels, 1, kMaxEffectChannels)),
      stretcher_(make_stretcher(rate, channels_, pitch_scale())),
      lead_in_(fifo_latency(*stretcher_, channels_, pitch_scale())),
      retrieved_(channels_, std::vector<float>(kRetrieveFrames, 0.0F)),
      silence_(kChunkFrames, 0.0F),
      fifo_(channels_, 2 * lead_in_ + 4 * kChunkFrames) {
  prime();
  latency_ = measure_delay();
  reset();
}

// The FIFO's lead-in is what the output count needs; where the stretcher puts a
// sound within its output is its own business (its resampler, for one, adds a
// delay it does not report). So the delay is measured once, with an impulse.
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
  const double semitones = clamp_low_high(settings_->semitones, -24.0F, 24.0F);
  const double cents = clamp_low_high(settings_->cents, -100.0F, 100.0F);
  return stretcher_scale(semitones + cents / 100.0);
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
  prime();
}

bool PitchShiftProcessor::set_param(std::uint32_t index, float value) {
  if (!settings_.set(index, value)) {
    return false;
  }
  stretcher_->setPitchScale(pitch_scale());
  return true;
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
    if (dropped > 0) {
      for (auto& channel : retrieved_) {
        std::copy(channel.begin() + static_cast<std::ptrdiff_t>(dropped),
                  channel.begin() + static_cast<std::ptrdiff_t>(frames), channel.begin());
      }
    }
    fifo_.push(retrieved_, frames - dropped);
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
