/*
 * Changes the spectrum of a time-frequency region and writes the result back into the buffer. The
 * entry function turns the region into one EditPlan in frame and bin indices, which the channel
 * tasks share and only read. Each task's ChannelEditor transforms overlapping frames of the
 * context, alters those between first and last, and overlap-adds them all. Only the samples that
 * altered frames can reach are then replaced.
 */
#include "dsp/analysis/spectral_region.h"

#include <algorithm>
#include <cmath>

#include "dsp/analysis/decibels.h"
#include "dsp/analysis/parallel_tasks.h"
#include "dsp/analysis/spectral_frames.h"
#include "dsp/stft.h"

namespace sound_app::dsp {
namespace {

constexpr std::size_t kSize = 2048;
constexpr std::size_t kHop = 256;
constexpr std::size_t kBins = kSize / 2 + 1;
constexpr std::size_t kLastBin = kBins - 1;
constexpr std::int64_t kHalf = kSize / 2;
constexpr std::uint64_t kContext = 4096;

// A bin index from a non-negative position, capped at the last bin.
std::size_t bin_index(float position) {
  // The comparison comes before the cast because converting a float beyond the integer's range is
  // undefined. A NaN or infinite position fails it and gives the last bin.
  return position < static_cast<float>(kLastBin) ? static_cast<std::size_t>(position) : kLastBin;
}

float clamped_weight(float value) {
  return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

// Where the edit works, shared by every channel.
struct EditPlan {
  // Frame indices count hops from context_start, not from the start of the file.
  std::size_t context_start = 0;
  std::size_t context_length = 0;
  std::size_t first = 0;  // first frame to edit
  std::size_t last = 0;   // last frame to edit
  std::size_t lo_bin = 0;
  std::size_t hi_bin = 0;
  float bin_width = 0.0f;
  float gain = 0.0f;
  SpectralEditMode mode = SpectralEditMode::Quieter;
};

// Holds the scratch buffers that every transform overwrites, so each task needs its own editor.
// The transform, plan and weight are references and must outlive it.
class ChannelEditor {
 public:
  ChannelEditor(const Stft& stft, const EditPlan& plan, const SpectralWeight& weight)
      : stft_(stft), plan_(plan), weight_(weight), scratch_(kSize) {}

  void edit(std::vector<float>& samples) {
    // The span views the very samples that are written at the end, so no sample may be stored
    // before the last frame has been transformed.
    const std::span<const float> context(samples.data() + plan_.context_start,
                                         plan_.context_length);
    const std::size_t n = context.size();
    const std::size_t frames = (n + kHop - 1) / kHop + 1;  // k = 0 ..= ceil(n / H)
    // Must come before the loop, since it uses the same scratch buffers and edit_frame needs its
    // magnitudes.
    if (plan_.mode == SpectralEditMode::Repair) learn_neighbours(context, frames);

    // Frame k is centred on context sample k * 256, so both sums are shifted by half a window:
    // context sample i sits at i + 1024. The extra two windows of length hold the last frame's
    // overhang.
    std::vector<float> acc(n + 2 * kSize, 0.0f), weight_sum(n + 2 * kSize, 0.0f);
    const auto window = stft_.window();
    const float scale = 1.0f / static_cast<float>(kSize);
    for (std::size_t k = 0; k < frames; ++k) {
      transform(context, k);
      if (k >= plan_.first && k <= plan_.last) edit_frame(k);
      // The lowest and highest bins of a real signal have no imaginary part, so the inverse is
      // given none.
      scratch_.bins[0].imag(0.0f);
      scratch_.bins[kLastBin].imag(0.0f);
      (void)stft_.inverse(scratch_.bins, scratch_.output);  // lengths right by construction
      for (std::size_t i = 0; i < kSize; ++i) {
        acc[k * kHop + i] += scratch_.output[i] * scale * window[i];
        // The window is applied before the forward and again after the inverse transform; dividing
        // by the sum of its squares undoes both, so unedited frames give back their input.
        weight_sum[k * kHop + i] += window[i] * window[i];
      }
    }

    // Frame k reaches 1024 samples either way. A region from 10000 to 12000 has its context at
    // 5904 and edits frames 16 to 24, so context samples 3072 to 7167 are written, which are file
    // frames 8976 to 13071.
    const std::size_t zone_start = plan_.first * kHop > kHalf ? plan_.first * kHop - kHalf : 0;
    const std::size_t zone_end = std::min(plan_.last * kHop + kHalf, n);
    float* target = samples.data() + plan_.context_start;
    for (std::size_t i = zone_start; i < zone_end; ++i) {
      const float v = weight_sum[i + kHalf];
      // Where almost no window weight falls, the division would blow up rounding errors, so the
      // original sample stays.
      if (v > 1e-6f) target[i] = acc[i + kHalf] / v;
    }
  }

 private:
  void transform(std::span<const float> context, std::size_t k) {
    load_windowed_frame(context, static_cast<std::int64_t>(k * kHop) - kHalf, stft_.window(),
                        scratch_.frame);
    (void)stft_.forward(scratch_.frame, scratch_.bins);  // lengths right by construction
  }

  void magnitudes_of(std::span<const float> context, std::size_t k, std::size_t frames,
                     std::vector<float>& out) {
    // A frame past the end of the context reads as silence, so a repair that runs to the end of
    // the file fades towards zero.
    out.assign(kBins, 0.0f);
    if (k >= frames) return;
    transform(context, k);
    for (std::size_t j = 0; j < kBins; ++j) out[j] = std::abs(scratch_.bins[j]);
  }

  void learn_neighbours(std::span<const float> context, std::size_t frames) {
    // The max keeps the unsigned index from wrapping; when the edit starts at frame 0, that frame
    // serves as its own neighbour.
    magnitudes_of(context, std::max<std::size_t>(plan_.first, 1) - 1, frames, before_);
    magnitudes_of(context, plan_.last + 1, frames, after_);
  }

  void edit_frame(std::size_t k) {
    const std::uint64_t position = plan_.context_start + k * kHop;
    auto& bins = scratch_.bins;
    switch (plan_.mode) {
      case SpectralEditMode::Quieter:
      case SpectralEditMode::Remove:
        for (std::size_t j = plan_.lo_bin; j <= plan_.hi_bin; ++j) {
          const float w = clamped_weight(weight_(position, static_cast<float>(j) * plan_.bin_width));
          // The weight blends between no change and the full gain: gain 0.25 at weight 0.5
          // multiplies by 0.625. Remove has gain 0, so its factor is 1 - w.
          bins[j] *= 1.0f - w * (1.0f - plan_.gain);
        }
        break;
      case SpectralEditMode::KeepOnly:
        for (std::size_t j = 0; j < kBins; ++j) {
          const bool inside = j >= plan_.lo_bin && j <= plan_.hi_bin;
          bins[j] *= inside ? clamped_weight(weight_(position, static_cast<float>(j) * plan_.bin_width))
                            : 0.0f;
        }
        break;
      case SpectralEditMode::Repair: {
        // t is 0 at the first edited frame and stops short of 1 at the last: for frames 16 to 24
        // it runs from 0 to 8/9.
        const float t = static_cast<float>(k - plan_.first) /
                        static_cast<float>(std::max<std::size_t>(plan_.last + 1 - plan_.first, 1));
        for (std::size_t j = plan_.lo_bin; j <= plan_.hi_bin; ++j) {
          float w = weight_(position, static_cast<float>(j) * plan_.bin_width);
          if (!std::isfinite(w)) continue;
          w = std::fmin(w, 1.0f);
          if (w <= 0.0f) continue;
          const float target = before_[j] * (1.0f - t) + after_[j] * t;
          const float m = std::abs(bins[j]);
          // Repair only lowers. The real factor keeps the phase: magnitude 4 with target 1 and
          // weight 0.5 is multiplied by 0.625 and becomes 2.5.
          if (m > target) bins[j] *= 1.0f - w * (1.0f - target / std::fmax(m, 1e-12f));
        }
        break;
      }
    }
  }

  const Stft& stft_;
  const EditPlan& plan_;
  const SpectralWeight& weight_;
  FrameScratch scratch_;
  std::vector<float> before_;
  std::vector<float> after_;
};

}  // namespace

std::expected<void, base::AudioError> attenuate_spectral_region(
    AudioBuffer& buffer, const SpectralRegion& region, const SpectralWeight& weight,
    SpectralEditMode mode, float amount_db,
    const std::optional<std::vector<bool>>& channel_choice) {
  const std::uint64_t frames = buffer.frames();
  // Written as a negated whole, so a reversed or empty range and one starting past the last frame
  // fail alike, before anything is modified.
  if (buffer.channels.empty() || !(region.start < region.end && region.start < frames)) {
    return std::unexpected(base::AudioError::invalid_request("empty region"));
  }
  auto stft = Stft::create(kSize, kHop);
  if (!stft) return std::unexpected(stft.error());

  EditPlan plan;
  plan.mode = mode;
  plan.bin_width = static_cast<float>(buffer.sample_rate) / static_cast<float>(kSize);
  const float lo = std::fmax(region.low_hz, 0.0f);
  const float hi = std::fmax(region.high_hz, lo);
  // Rounding outwards covers the region's edges: at 48000 Hz a bin is 23.4375 Hz wide, so 100 to
  // 200 Hz becomes bins 4 to 9.
  plan.lo_bin = bin_index(std::floor(lo / plan.bin_width));
  plan.hi_bin = bin_index(std::ceil(hi / plan.bin_width));

  // Positions are unsigned, so the comparison prevents a wrap near the start of the file.
  const std::uint64_t context_start = region.start >= kContext ? region.start - kContext : 0;
  const std::uint64_t selection_end = std::min(region.end, frames);
  const std::uint64_t context_end = std::min(selection_end + kContext, frames);
  plan.context_start = context_start;
  plan.context_length = context_end - context_start;
  plan.first = (region.start - context_start) / kHop;
  plan.last = (selection_end - context_start + kHop - 1) / kHop;
  // The sign of the amount is dropped, so 6 and -6 give the same gain.
  plan.gain = mode == SpectralEditMode::Quieter ? gain_of_db(-std::fabs(amount_db)) : 0.0f;

  for_each_task(buffer.channels.size(), [&](std::size_t c) {
    if (channel_choice && c < channel_choice->size() && !(*channel_choice)[c]) return;
    ChannelEditor(*stft, plan, weight).edit(buffer.channels[c]);
  });
  return {};
}

}  // namespace sound_app::dsp
