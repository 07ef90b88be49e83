#include "editor/area/peak_tiles.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <span>
#include <utility>

#include "base/wide_vectors.h"
#include "dsp/analysis/sample_extremes.h"
#include "editor/area/wave_summary.h"

namespace sound_app::editor {
namespace {

constexpr double kSummaryFromZoom = 256.0;

// The extremes of a column from the summary's blocks, for one channel. Neighbouring columns
// span the same number of frames, so the level is chosen again only when the span changes, and
// block numbers come by a shift when the block size is a power of two (as the editor's are).
class SummaryColumns {
 public:
  SummaryColumns(const WaveSummary& summary, std::size_t channel) : summary_(summary), channel_(channel) {}

  // From the level that covers from .. to; no data unless it holds the channel and any block.
  PeakColumn read(std::uint64_t from, std::uint64_t to) {
    if (to - from != span_) choose_level(to - from);
    if (!pairs_) return {};
    const std::uint64_t first = block_of(from);
    const std::uint64_t last = block_of(to);
    const std::uint64_t end = std::min<std::uint64_t>(last + (last * block_ != to), pairs_->size());
    if (first >= end) return {};
    std::int16_t low = std::numeric_limits<std::int16_t>::max();
    std::int16_t high = std::numeric_limits<std::int16_t>::lowest();
    for (std::uint64_t k = first; k < end; ++k) {
      low = std::min(low, (*pairs_)[k].first);
      high = std::max(high, (*pairs_)[k].second);
    }
    return PeakColumn{true, low / 32767.0f, high / 32767.0f};
  }

 private:
  // The coarsest level whose block fits the span, else the finest.
  void choose_level(std::uint64_t span) {
    span_ = span;
    const auto level = std::find_if(summary_.levels.rbegin(), summary_.levels.rend(),
                                    [span](const SummaryLevel& l) { return l.block <= span; });
    const SummaryLevel& chosen = level != summary_.levels.rend() ? *level : summary_.levels.front();
    const bool usable = channel_ < chosen.channels.size() && chosen.block != 0;
    pairs_ = usable ? &chosen.channels[channel_] : nullptr;
    block_ = chosen.block;
    shift_ = std::has_single_bit(block_) ? std::countr_zero(block_) : -1;
  }

  std::uint64_t block_of(std::uint64_t frame) const { return shift_ >= 0 ? frame >> shift_ : frame / block_; }

  const WaveSummary& summary_;
  std::size_t channel_;
  std::uint64_t span_ = 0;
  const std::vector<PeakPair>* pairs_ = nullptr;
  std::uint64_t block_ = 0;
  int shift_ = -1;
};

// A column of NaN alone keeps the extremes of an empty run, +inf and -inf.
PeakColumn sample_column(const std::vector<float>& samples, std::uint64_t from, std::uint64_t to) {
  const dsp::SampleExtremes extremes = dsp::sample_extremes(std::span(samples).subspan(from, to - from));
  return {true, extremes.low, extremes.high};
}

// A colour word premultiplied, as the four bytes blue, green, red and alpha hold it in memory.
std::uint32_t pixel_word(std::uint32_t word) {
  const std::uint32_t r = word & 0xff, g = (word >> 8) & 0xff, b = (word >> 16) & 0xff, a = word >> 24;
  const std::array<std::uint8_t, 4> bytes{static_cast<std::uint8_t>(b * a / 255), static_cast<std::uint8_t>(g * a / 255),
                                          static_cast<std::uint8_t>(r * a / 255), static_cast<std::uint8_t>(a)};
  std::uint32_t pixel = 0;
  std::memcpy(&pixel, bytes.data(), sizeof pixel);
  return pixel;
}

// floor(v) and ceil(v), cut to 0 .. limit, by selection and conversion without branches: which
// way a column's comparisons go is data, and on processors without rounding instructions the
// library's calls cost more than all else a column does. A NaN gives 0. Conversions go through
// a signed word, which takes one instruction where an unsigned 64-bit one takes several.
template <typename T>
T whole_down(double v, T limit) {
  const double top = std::min(static_cast<double>(limit), 0x1p62);
  const double clamped = v > 0 ? (v < top ? v : top) : 0.0;
  return std::min(static_cast<T>(static_cast<std::int64_t>(clamped)), limit);
}

template <typename T>
T whole_up(double v, T limit) {
  const T whole = whole_down(v, limit);
  const bool below = whole < limit && static_cast<double>(static_cast<std::int64_t>(whole)) < v;
  return whole + static_cast<T>(below);
}

// The rows each column paints in the wave colour, first[x] through last[x]; none where
// first > last.
struct WaveRows {
  std::vector<std::uint32_t> first;
  std::vector<std::uint32_t> last;
};

// The columns' levels apart, which lets the compiler work out the rows of eight at once.
struct ColumnLevels {
  std::vector<float> low;
  std::vector<float> high;
  std::vector<std::uint32_t> has_data;
};

// Without branches, as whole_down: positions are cut to 0 .. rows before they are converted,
// to `Whole`, a word wide enough for every row.
template <typename Whole>
[[gnu::always_inline]] inline void rows_of(const ColumnLevels& levels, std::uint32_t rows, float middle, float gain,
                                           WaveRows& waves) {
  const float reach = std::max(middle - 1.0f, 1.0f);
  const auto limit = static_cast<float>(rows);
  const Whole last_row = static_cast<Whole>(rows) - 1;
  // A NaN level, as a NaN gain gives, draws as silence.
  const auto position = [&](float v) {
    const float scaled = v * gain;
    const float level = scaled == scaled ? std::min(std::max(scaled, -1.0f), 1.0f) : 0.0f;
    return std::min(std::max(middle - level * reach, 0.0f), limit);
  };
  const std::size_t count = levels.low.size();
  const float* low = levels.low.data();
  const float* high = levels.high.data();
  const std::uint32_t* has_data = levels.has_data.data();
  std::uint32_t* first = waves.first.data();
  std::uint32_t* last = waves.last.data();
  for (std::size_t x = 0; x < count; ++x) {
    const auto top = static_cast<Whole>(position(high[x]));
    const float bottom_at = position(low[x]);
    auto bottom = static_cast<Whole>(bottom_at);
    bottom += static_cast<Whole>(static_cast<float>(bottom) < bottom_at);
    // Rows below the image are dropped.
    const bool drawn = (has_data[x] != 0) & (top <= last_row);
    first[x] = drawn ? static_cast<std::uint32_t>(top) : 1;
    last[x] = drawn ? static_cast<std::uint32_t>(std::min(std::max(bottom, top), last_row)) : 0;
  }
}

ORV_WIDE_VECTOR_CLONES
WaveRows wave_rows(std::span<const PeakColumn> columns, std::size_t width, std::uint32_t rows, float middle,
                   float gain) {
  ColumnLevels levels{std::vector<float>(columns.size()), std::vector<float>(columns.size()),
                      std::vector<std::uint32_t>(columns.size())};
  for (std::size_t x = 0; x < columns.size(); ++x) {
    levels.low[x] = columns[x].min;
    levels.high[x] = columns[x].max;
    levels.has_data[x] = columns[x].has_data;
  }
  WaveRows waves{std::vector<std::uint32_t>(width, 1), std::vector<std::uint32_t>(width, 0)};
  // Eight columns at a time convert to 32-bit words, which hold any row of a tile up to 2^30
  // rows; taller ones take 64-bit words.
  if (rows <= (1u << 30)) {
    rows_of<std::int32_t>(levels, rows, middle, gain, waves);
  } else {
    rows_of<std::int64_t>(levels, rows, middle, gain, waves);
  }
  return waves;
}

// Writes every pixel once, row by row: the rows no column reaches are cleared in two blocks,
// and in the others each pixel takes the wave colour where its column reaches the row, eight
// pixels a step. Painting columns into cleared pixels wrote the pixels they reach twice, and a
// cache line for each row of a column.
ORV_WIDE_VECTOR_CLONES
void write_rows(const WaveRows& waves, std::uint8_t* pixels, std::uint32_t rows, std::uint64_t centre_row,
                std::uint32_t centre_word, std::uint32_t wave_word) {
  constexpr std::uint32_t kSign = 0x80000000u;
  const std::size_t width = waves.first.size();
  // Column x reaches row y where y - first[x] <= last[x] - first[x], unsigned; compared as
  // signed words with the sign bit flipped, which takes one instruction for eight columns. A
  // column with no rows starts past the last row and reaches none.
  std::vector<std::uint32_t> starts(width);
  std::vector<std::int32_t> spans(width);
  std::uint32_t top = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t bottom = 0;
  for (std::size_t x = 0; x < width; ++x) {
    const std::uint32_t first = waves.first[x];
    const std::uint32_t last = waves.last[x];
    const bool drawn = first <= last;
    starts[x] = drawn ? first : rows;
    spans[x] = static_cast<std::int32_t>((drawn ? last - first : 0) ^ kSign);
    top = std::min(top, drawn ? first : top);
    bottom = std::max(bottom, drawn ? last : bottom);
  }
  // The rows above and below all columns are cleared in two blocks, which memset writes
  // without first reading them in; then the centre line where it lies there.
  const std::size_t stride = width * 4;
  const std::uint32_t reached_from = std::min(top, rows);
  const std::uint32_t reached_to = top <= bottom ? bottom + 1 : reached_from;
  std::memset(pixels, 0, reached_from * stride);
  std::memset(pixels + reached_to * stride, 0, (rows - reached_to) * stride);
  if (centre_row < rows && (centre_row < reached_from || centre_row >= reached_to)) {
    std::uint8_t* row = pixels + centre_row * stride;
    for (std::size_t x = 0; x < width; ++x) std::memcpy(row + x * 4, &centre_word, sizeof centre_word);
  }
  for (std::uint32_t y = reached_from; y < reached_to; ++y) {
    std::uint8_t* row = pixels + y * stride;
    const std::uint32_t base = y == centre_row ? centre_word : 0;
    // (y ^ sign) - start is (y - start) ^ sign, with one instruction fewer in the loop.
    const std::uint32_t signed_y = y ^ kSign;
    for (std::size_t x = 0; x < width; ++x) {
      const auto from_start = static_cast<std::int32_t>(signed_y - starts[x]);
      const std::uint32_t word = from_start > spans[x] ? base : wave_word;
      std::memcpy(row + x * 4, &word, sizeof word);
    }
  }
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
  std::optional<SummaryColumns> from_summary;
  if (frames_per_column >= kSummaryFromZoom && summary && !summary->levels.empty()) from_summary.emplace(*summary, channel);
  for (std::size_t i = 0; i < count; ++i) {
    const double a = first + static_cast<double>(i) * frames_per_column;
    if (a >= length || a + frames_per_column <= 0) continue;
    const std::uint64_t from = whole_down(a, frames);
    const std::uint64_t to = whole_up(a + frames_per_column, frames);
    if (from < to) {
      const PeakColumn read = from_summary ? from_summary->read(from, to) : PeakColumn{};
      columns[i] = read.has_data ? read : sample_column(samples, from, to);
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
  const float middle = static_cast<float>(height) * 0.5f;
  const auto centre_row = static_cast<std::uint64_t>(std::floor(middle));
  TilePixels tile{ui::PixelBytes(width * rows * 4), static_cast<std::uint32_t>(width), rows};
  const std::uint32_t centre = count > 0 && centre_row < rows ? pixel_word(centre_colour) : 0;
  const WaveRows waves = wave_rows(columns.first(std::min(count, columns.size())), width, rows, middle, gain);
  write_rows(waves, tile.bytes.data(), rows, centre_row, centre, pixel_word(wave_colour));
  return tile;
}

ui::Image tile_image(TilePixels pixels) {
  // The size always matches: width and height are at least 1 and the bytes were made for them.
  return ui::Image::from_premultiplied_bgra(pixels.width, pixels.height, std::move(pixels.bytes)).value();
}

}  // namespace sound_app::editor
