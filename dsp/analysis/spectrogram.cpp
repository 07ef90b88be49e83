/*
 * Renders consecutive spectrogram frames as byte columns in a buffer the caller owns. Columns are
 * handed out in tasks of sixteen; each task has its own scratch buffers and writes just its own
 * columns, while the samples and the Stft are shared between them. A frame is windowed,
 * transformed, and its bins are mapped to bytes by a table kept per thread.
 */
#include "dsp/analysis/spectrogram.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "dsp/analysis/level_bytes.h"
#include "dsp/analysis/parallel_tasks.h"
#include "dsp/analysis/spectral_frames.h"

namespace sound_app::dsp {
namespace {

constexpr std::size_t kColumnsPerTask = 16;

// The thresholds take a few thousand logarithms to find; each thread keeps those it used last.
const LevelBytes& level_bytes(float scale, float floor_db) {
  thread_local std::optional<std::pair<std::pair<float, float>, LevelBytes>> kept;
  // A change of either value rebuilds the table in place, so a returned reference lasts until this
  // thread next asks for another pair.
  if (!kept || kept->first != std::pair(scale, floor_db)) kept.emplace(std::pair(scale, floor_db), LevelBytes(scale, floor_db));
  return kept->second;
}

}  // namespace

void spectrogram_columns(std::span<std::uint8_t> out, std::size_t height,
                         std::span<const float> samples, const Stft& stft,
                         std::uint64_t first_frame, float scale, float floor_db) {
  if (height == 0) return;
  const std::size_t columns = piece_count(out.size(), height);
  const std::size_t bins = std::min(height, stft.bins());
  // Frames from here on are wholly past the samples and read only zeros.
  const std::uint64_t silent_from = (samples.size() + stft.size()) / stft.hop() + 1;
  const std::uint8_t silent_byte = LevelBytes::exact(0.0f, scale, floor_db);
  for_each_task(piece_count(columns, kColumnsPerTask), [&](std::size_t task) {
    FrameScratch scratch(stft.size());
    const std::size_t last = std::min((task + 1) * kColumnsPerTask, columns);
    for (std::size_t c = task * kColumnsPerTask; c < last; ++c) {
      const std::span<std::uint8_t> column =
          out.subspan(c * height, std::min(height, out.size() - c * height));
      const std::uint64_t frame = first_frame + c;
      const std::size_t filled = std::min(bins, column.size());
      // Testing here, before the multiplication below, keeps frame * hop at or under
      // samples.size() + stft.size().
      if (frame < first_frame || frame >= silent_from) {  // wrapped, or beyond the end
        std::fill_n(column.begin(), filled, silent_byte);
        continue;
      }
      // Signed, because early frames start before the first sample: with size 512, frame 0 starts
      // at -256.
      const auto start = static_cast<std::int64_t>(frame * stft.hop()) -
                         static_cast<std::int64_t>(stft.size() / 2);
      load_windowed_frame(samples, start, stft.window(), scratch.frame);
      if (!stft.forward(scratch.frame, scratch.bins)) continue;  // the column stays zero
      level_bytes(scale, floor_db).write(std::span(scratch.bins).first(filled), column.first(filled));
    }
  });
}

}  // namespace sound_app::dsp
