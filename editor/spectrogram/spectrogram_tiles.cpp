/*
 * Computes a request's tiles one at a time from the shared samples. Each tile picks its channel,
 * cuts its frame range to the channel's length and has its level bytes filled in. The only
 * progress kept is the caller's position, which `spectrogram_job` advances until
 * `spectrogram_tile` returns nothing.
 */
#include "editor/spectrogram/spectrogram_tiles.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <span>

#include "base/saturating.h"
#include "dsp/analysis/spectrogram.h"
#include "dsp/stft.h"

namespace sound_app::editor {
namespace {

constexpr float kMagnitudeScale = 1.0f / 512.0f;
constexpr float kFloorDb = -110.0f;

std::span<const float> channel_samples(const dsp::AudioBuffer& samples, std::uint16_t channel) {
  if (samples.channels.empty()) return {};
  return samples.channels[std::min<std::size_t>(channel, samples.channels.size() - 1)];
}

// Set up once: planning takes longer than a tenth of a tile's frames, and the transform is
// only read, by any number of jobs at once.
const std::expected<dsp::Stft, base::AudioError>& spectrogram_transform() {
  // Jobs that arrive during the first set-up wait for it. A failure is kept as well, so every
  // later tile is then passed over too.
  static const auto transform = dsp::Stft::create(kSpectrogramTransformSize, kSpectrogramHop);
  return transform;
}

}  // namespace

std::uint64_t spectrogram_frame_at(double position) {
  return base::saturating_truncate<std::uint64_t>(std::floor(std::max(position, 0.0) / kSpectrogramHop));
}

std::size_t SpectrogramTileIdHash::operator()(const SpectrogramTileId& id) const noexcept {
  // The multiplier is odd, so different tiles of one channel enter the standard hash as different
  // numbers.
  return std::hash<std::uint64_t>{}(id.tile * 0x9E3779B97F4A7C15ull ^ id.channel);
}

std::optional<SpectrogramResult> spectrogram_tile(std::size_t& position, const SpectrogramRequest& request) {
  while (position < request.tiles.size()) {
    // The position moves on before anything can fail, so a tile that is passed over cannot hold up
    // the loop.
    const SpectrogramTileId id = request.tiles[position++];
    const auto& stft = spectrogram_transform();
    if (!stft) continue;
    const std::span<const float> samples = channel_samples(*request.samples, id.channel);
    const std::uint64_t frames = spectrogram_frame_count(samples.size());
    SpectrogramTile tile;
    // A tile past the end starts at `frames` and holds none; comparing before multiplying keeps a
    // huge tile number from overflowing. A channel of 1,000,000 samples has 1955 frames: tile 7
    // starts at 1792 and holds 163, tile 9 is empty.
    tile.first_frame = id.tile <= frames / kFramesPerSpectrogramTile ? id.tile * kFramesPerSpectrogramTile : frames;
    tile.frame_count = std::min(frames - tile.first_frame, kFramesPerSpectrogramTile);
    tile.levels.assign(tile.frame_count * tile.bins, 0);
    dsp::spectrogram_columns(tile.levels, tile.bins, samples, *stft, tile.first_frame, kMagnitudeScale, kFloorDb);
    return SpectrogramResult{id, std::make_shared<const SpectrogramTile>(std::move(tile))};
  }
  return std::nullopt;
}

std::vector<SpectrogramResult> spectrogram_job(const SpectrogramRequest& request) {
  std::vector<SpectrogramResult> results;
  std::size_t position = 0;
  while (auto result = spectrogram_tile(position, request)) results.push_back(std::move(*result));
  return results;
}

}  // namespace sound_app::editor
