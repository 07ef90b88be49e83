/*
 * Keeps the spectrogram tiles of one sample buffer at one document generation, and works out which
 * are still to be computed. The caller resets the cache for the current source, asks
 * request_missing for a job, and hands the job's results to store, which refuses them if the
 * source or generation has changed meanwhile. Tiles, their last view and held_bytes change
 * together; tiles are dropped for space at the next request, not when they are stored.
 */
#include "editor/spectrogram/spectrogram_cache.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "base/saturating.h"

namespace sound_app::editor {
// Takes the lowest channel set in the mask that the audio has: mask 0b110 with two channels gives
// 1, while 0b100 finds none and falls back to 0.
std::uint16_t spectrogram_channel(std::uint8_t channel_mask, std::size_t channel_count) {
  for (std::uint16_t channel = 0; channel < 8 && channel < channel_count; ++channel) {
    if (channel_mask & (1u << channel)) return channel;
  }
  return 0;
}

std::uint64_t sample_source_identity(const dsp::AudioBuffer* samples) {
  return reinterpret_cast<std::uintptr_t>(samples);
}

// The old picture is handed to the caller through `released` rather than dropped here. Clearing
// `pending` lets the new source ask for the same tile ids again.
void SpectrogramCache::reset_for(std::uint64_t source, std::uint64_t generation, std::vector<TileImage>& released) {
  if (source == source_identity && generation == document_generation) return;
  pending.clear();
  tiles.clear();
  last_in_view.clear();
  held_bytes = 0;
  if (picture) released.push_back(std::move(picture));
  picture.reset();
  picture_key = {};
  source_identity = source;
  document_generation = generation;
}

// Both ends are inclusive, but `last` may lie one tile too far: with exactly one tile's worth of
// frames it is 1, while `end` is 1 and stops the search after tile 0. Zero frames count as one, so
// tile 0 can still be asked for.
std::optional<std::uint64_t> SpectrogramCache::next_missing(std::uint16_t channel, std::uint64_t first,
                                                            std::uint64_t last, std::uint64_t frames) const {
  // Tiles from here on start at or past the last frame.
  const std::uint64_t end = (std::max<std::uint64_t>(frames, 1) - 1) / kFramesPerSpectrogramTile + 1;
  for (std::uint64_t tile = first; tile <= last && tile < end; ++tile) {
    const SpectrogramTileId id{channel, tile};
    if (!tiles.contains(id) && std::ranges::find(pending, id) == pending.end()) return tile;
  }
  return std::nullopt;
}

void SpectrogramCache::keep_within_limit(std::uint16_t channel, std::uint64_t first, std::uint64_t last) {
  ++view_count;
  const auto in_view = [&](const SpectrogramTileId& id) {
    return id.channel == channel && id.tile >= first && id.tile <= last;
  };
  for (auto& [id, seen] : last_in_view) {
    if (in_view(id)) seen = view_count;
  }
  // Drops the tile unseen for longest, but never one in view, so a large view may stay above the
  // limit.
  while (held_bytes > byte_limit) {
    auto oldest = last_in_view.end();
    for (auto at = last_in_view.begin(); at != last_in_view.end(); ++at) {
      if (!in_view(at->first) && (oldest == last_in_view.end() || at->second < oldest->second)) oldest = at;
    }
    if (oldest == last_in_view.end()) return;
    // `tiles` and `last_in_view` must hold the same ids, or at() throws. The view entry goes last
    // because its key is used until then.
    held_bytes -= tiles.at(oldest->first)->levels.size();
    tiles.erase(oldest->first);
    last_in_view.erase(oldest);
  }
}

std::optional<SpectrogramRequest> SpectrogramCache::request_missing(std::shared_ptr<const dsp::AudioBuffer> samples,
                                                                    std::uint8_t channel_mask,
                                                                    const SpectrogramSpan& span) {
  const std::uint16_t channel = spectrogram_channel(channel_mask, samples->channels.size());
  const std::uint64_t length = samples->channels.empty() ? 0 : samples->channels.front().size();
  const std::uint64_t frames = spectrogram_frame_count(length);
  const double right_edge = std::floor(std::max(span.width, 0.0f)) * span.frames_per_pixel + span.view_start;
  const std::uint64_t first = spectrogram_frame_at(span.view_start) / kFramesPerSpectrogramTile;
  const std::uint64_t right_frame =
      base::saturating_truncate<std::uint64_t>(std::ceil(std::max(right_edge, 0.0) / kSpectrogramHop));
  const std::uint64_t last = std::min(right_frame, frames) / kFramesPerSpectrogramTile;

  // Runs even when nothing turns out to be missing, so that the tiles on screen count as seen.
  keep_within_limit(channel, first, last);
  SpectrogramRequest request{{}, std::move(samples)};
  for (auto tile = next_missing(channel, first, last, frames); tile; tile = next_missing(channel, *tile + 1, last, frames)) {
    // What doesn't fit in this job is found by a later call, which skips the ids now pending.
    if (request.tiles.size() == kSpectrogramTilesPerJob) break;
    request.tiles.push_back({channel, *tile});
  }
  if (request.tiles.empty()) return std::nullopt;
  pending.insert(pending.end(), request.tiles.begin(), request.tiles.end());
  return request;
}

bool SpectrogramCache::store(std::uint64_t source, std::uint64_t generation, std::vector<SpectrogramResult> results) {
  if (source != source_identity || generation != document_generation) return false;
  for (SpectrogramResult& result : results) {
    std::erase(pending, result.id);
    // A tile stored twice gives back its old bytes first, so held_bytes counts it once.
    if (const auto held = tiles.find(result.id); held != tiles.end()) held_bytes -= held->second->levels.size();
    held_bytes += result.tile->levels.size();
    last_in_view[result.id] = view_count;
    tiles.insert_or_assign(result.id, std::move(result.tile));
  }
  return true;
}

}  // namespace sound_app::editor
