#include "editor/area/peak_tiles.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <limits>
#include <utility>

#include "base/saturating.h"
#include "editor/area/wave_summary.h"

namespace sound_app::editor {
namespace {

constexpr double kSummaryFromZoom = 256.0;

std::uint64_t frame_of(double position) { return base::saturating_truncate<std::uint64_t>(position); }

// The extremes of blocks of the level that cover from .. to, if it holds the channel and any block.
std::optional<PeakColumn> summary_column(const WaveSummary& summary, std::size_t channel, std::uint64_t from,
                                         std::uint64_t to) {
  const std::uint64_t span = to - from;
  auto level = std::find_if(summary.levels.rbegin(), summary.levels.rend(),
                            [span](const SummaryLevel& l) { return l.block <= span; });
  const SummaryLevel& chosen = level != summary.levels.rend() ? *level : summary.levels.front();
  if (channel >= chosen.channels.size() || chosen.block == 0) return std::nullopt;
  const auto& pairs = chosen.channels[channel];
  const std::uint64_t first = from / chosen.block;
  const std::uint64_t end = std::min<std::uint64_t>(to / chosen.block + (to % chosen.block != 0), pairs.size());
  if (first >= end) return std::nullopt;
  std::int16_t low = std::numeric_limits<std::int16_t>::max();
  std::int16_t high = std::numeric_limits<std::int16_t>::lowest();
  for (std::uint64_t k = first; k < end; ++k) {
    low = std::min(low, pairs[k].first);
    high = std::max(high, pairs[k].second);
  }
  return PeakColumn{true, low / 32767.0f, high / 32767.0f};
}

PeakColumn sample_column(const std::vector<float>& samples, std::uint64_t from, std::uint64_t to) {
  float low = std::numeric_limits<float>::max();
  float high = std::numeric_limits<float>::lowest();
  for (std::uint64_t i = from; i < to; ++i) {
    const float v = samples[i];
    if (std::isnan(v)) continue;
    low = std::min(low, v);
    high = std::max(high, v);
  }
  return {true, low, high};
}

// The bytes of a colour word, premultiplied: blue, green, red, alpha.
std::array<std::uint8_t, 4> premultiplied(std::uint32_t word) {
  const std::uint32_t r = word & 0xff, g = (word >> 8) & 0xff, b = (word >> 16) & 0xff, a = word >> 24;
  return {static_cast<std::uint8_t>(b * a / 255), static_cast<std::uint8_t>(g * a / 255),
          static_cast<std::uint8_t>(r * a / 255), static_cast<std::uint8_t>(a)};
}

}  // namespace

std::vector<PeakColumn> compute_peak_columns(const dsp::ChannelList& channels, const WaveSummary* summary,
                                             std::size_t channel, std::size_t count, double first,
                                             double frames_per_column) {
  std::vector<PeakColumn> columns(count);
  if (channels.empty()) return columns;
  const std::vector<float>& samples = channels[std::min(channel, channels.size() - 1)];
  const auto length = static_cast<double>(channels.front().size());
  const std::uint64_t frames = channels.front().size();
  const bool from_summary = frames_per_column >= kSummaryFromZoom && summary && !summary->levels.empty();
  for (std::size_t i = 0; i < count; ++i) {
    const double a = first + static_cast<double>(i) * frames_per_column;
    if (a >= length || a + frames_per_column <= 0) continue;
    const std::uint64_t from = frame_of(std::max(a, 0.0));
    const std::uint64_t to = std::min(frame_of(std::ceil(a + frames_per_column)), frames);
    if (from < to) {
      std::optional<PeakColumn> read = from_summary ? summary_column(*summary, channel, from, to) : std::nullopt;
      columns[i] = read ? *read : sample_column(samples, from, to);
    } else if (from < samples.size()) {
      columns[i] = {true, samples[from], samples[from]};
    }
  }
  return columns;
}

TilePixels rasterize_peak_columns(std::span<const PeakColumn> columns, std::size_t count, std::uint32_t height,
                                  std::uint32_t wave_colour, std::uint32_t centre_colour, float gain) {
  const std::size_t width = std::max<std::size_t>(count, 1);
  const std::uint32_t rows = std::max(height, 2u);
  TilePixels tile{std::vector<std::uint8_t>(width * rows * 4), static_cast<std::uint32_t>(width), rows};
  const auto paint = [&](std::size_t x, std::uint64_t y, const std::array<std::uint8_t, 4>& bytes) {
    std::ranges::copy(bytes, tile.bytes.begin() + static_cast<std::ptrdiff_t>((y * width + x) * 4));
  };
  const float middle = static_cast<float>(height) * 0.5f;
  const auto centre_row = static_cast<std::uint64_t>(std::floor(middle));
  const std::size_t painted = std::min(count, columns.size());
  if (count > 0 && centre_row < rows) {
    const auto centre = premultiplied(centre_colour);
    for (std::size_t x = 0; x < count; ++x) paint(x, centre_row, centre);
  }
  const auto wave = premultiplied(wave_colour);
  const float reach = std::max(middle - 1.0f, 1.0f);
  // A NaN level, as a NaN gain gives, draws as silence.
  const auto level = [gain](float v) {
    const float scaled = v * gain;
    return std::isnan(scaled) ? 0.0f : std::clamp(scaled, -1.0f, 1.0f);
  };
  for (std::size_t x = 0; x < painted; ++x) {
    const PeakColumn& column = columns[x];
    if (!column.has_data) continue;
    const auto top = base::saturating_truncate<std::uint64_t>(std::max(std::floor(middle - level(column.max) * reach), 0.0f));
    const auto bottom = std::max(
        base::saturating_truncate<std::uint64_t>(std::max(std::ceil(middle - level(column.min) * reach), 0.0f)), top);
    for (std::uint64_t y = top; y <= bottom && y < rows; ++y) paint(x, y, wave);
  }
  return tile;
}

ui::Image tile_image(TilePixels pixels) {
  // The size always matches: width and height are at least 1 and the bytes were made for them.
  return ui::Image::from_premultiplied_bgra(pixels.width, pixels.height, std::move(pixels.bytes)).value();
}

}  // namespace sound_app::editor
