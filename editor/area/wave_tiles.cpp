/*
 * Serves waveform tiles from the cache and fills it on a miss. The source's identity and
 * generation go into the key with the request's values, so a new generation misses the tiles of
 * the old one. A miss runs from peak columns through a raster to an image, which is stored and
 * returned.
 */
#include "editor/area/wave_tiles.h"

#include "editor/area/peak_tiles.h"

namespace sound_app::editor {

ui::Image file_tile(TileCache& cache, const TileSource& source, const TileRequest& request) {
  const TileKey key{.source = source.identity,
                    .id = source.generation,
                    .position = request.position,
                    .offset = request.offset,
                    .zoom = request.zoom,
                    .height = request.height,
                    .colour = request.colour,
                    .gain = request.gain,
                    .channel = request.channel};
  if (auto held = cache.lookup(key, source.owner)) return *held;
  // The overview reads channel 0; a lane its own channel.
  const std::size_t channel = request.channel == kOverviewChannel ? 0 : request.channel;
  const auto columns = compute_peak_columns(source.audio.channels, source.summary, channel, request.columns,
                                            request.first_frame, request.zoom);
  ui::Image image = tile_image(rasterize_peak_columns(columns, request.columns, request.height, request.colour,
                                                      request.centre_colour, request.gain));
  // Four bytes for each pixel, widened to 64 bits before multiplying: a 256 by 100 tile counts as
  // 102400.
  const std::uint64_t size = std::uint64_t{image.width()} * image.height() * 4;
  // Images the cache gives up are queued here and not dropped, so that they can be released later.
  for (ui::Image& removed : cache.insert(key, image, size, source.owner)) cache.pending_release.push_back(std::move(removed));
  return image;
}

}  // namespace sound_app::editor
