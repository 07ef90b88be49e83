/*
 * Averages spectral magnitudes over overlapping frames into one value per bin. All channels add to
 * the same sums and the same frame count, so a longer channel weighs more in the result. A
 * transform error ends the work without a partial profile.
 */
#include "dsp/noise/noise_profile.h"

#include <cmath>

#include "dsp/analysis/spectral_frames.h"

namespace sound_app::dsp {
namespace {

constexpr std::size_t kSize = 2048;
constexpr std::size_t kHop = 512;
constexpr std::size_t kBins = kSize / 2 + 1;

}  // namespace

std::expected<NoiseProfile, base::AudioError> learn_noise_profile(const ChannelList& channels) {
  auto stft = Stft::create(kSize, kHop);
  if (!stft) return std::unexpected(stft.error());
  FrameScratch scratch(kSize);
  std::vector<double> sums(kBins, 0.0);
  std::size_t frames = 0;
  for (const auto& channel : channels) {
    // 3072 samples give (3072 - 2048) / 512 + 1 = 3 frames; the size test keeps the unsigned
    // subtraction from wrapping.
    const std::size_t starts = channel.size() >= kSize ? (channel.size() - kSize) / kHop + 1 : 1;
    for (std::size_t frame = 0; frame < starts; ++frame, ++frames) {
      load_windowed_frame(channel, static_cast<std::int64_t>(frame * kHop), stft->window(),
                          scratch.frame);
      if (auto done = stft->forward(scratch.frame, scratch.bins); !done) {
        return std::unexpected(done.error());
      }
      for (std::size_t i = 0; i < kBins; ++i) sums[i] += std::abs(scratch.bins[i]);
    }
  }
  NoiseProfile profile{kSize, std::vector<float>(kBins, 0.0f)};
  for (std::size_t i = 0; i < kBins; ++i) {
    // With no channels there are no frames, and the profile is all zeros instead of 0 / 0.
    profile.magnitudes[i] = frames > 0 ? static_cast<float>(sums[i] / frames) : 0.0f;
  }
  return profile;
}

}  // namespace sound_app::dsp
