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

// The running extremes start at the largest and lowest finite values, which a column of NaN
// alone keeps.
PeakColumn sample_column(const std::vector<float>& samples, std::uint64_t from, std::uint64_t to) {
  const dsp::SampleExtremes extremes = dsp::sample_extremes(std::span(samples).subspan(from, to - from));
  return {true, std::min(extremes.low, std::numeric_limits<float>::max()),
          std::max(extremes.high, std::numeric_limits<float>::lowest())};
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

// The frames of each column, from = max(a, 0) and to = min(ceil(a + z), L) with a = first +
// i × z, truncated; a column past either end gets from = to = max, which reads nothing.
struct ColumnRanges {
  std::vector<std::uint64_t> from;
  std::vector<std::uint64_t> to;
};

constexpr std::uint64_t kNoFrames = std::numeric_limits<std::uint64_t>::max();

// Whole numbers from 0 up to 2^52 without rounding instructions, which the baseline processor
// lacks, and without converting to 64-bit integers, which 256-bit vectors cannot: adding 2^52
// rounds a value to the nearest whole and leaves that whole in the low bits of the double.
constexpr double kWholeBits = 0x1p52;
constexpr std::uint64_t kLongest = (std::uint64_t{1} << 52) - 1;

[[gnu::always_inline]] inline double nearest_whole(double v) { return (v + kWholeBits) - kWholeBits; }

[[gnu::always_inline]] inline std::uint64_t whole_bits(double whole) {
  return std::bit_cast<std::uint64_t>(whole + kWholeBits) - std::bit_cast<std::uint64_t>(kWholeBits);
}

// Four columns at a time for lengths below 2^52 frames, which every buffer in memory is (2^52
// floats fill 16 PiB; a longer one is read as if cut there). Column numbers are read as doubles
// from a table, in runs of its length from a base added as a double, exactly: converting a
// counter costs the vectors more than all else here.
ORV_WIDE_VECTOR_CLONES
ColumnRanges column_ranges(std::size_t count, double first, double frames_per_column, std::uint64_t frames) {
  ColumnRanges ranges{std::vector<std::uint64_t>(count), std::vector<std::uint64_t>(count)};
  const auto length = static_cast<double>(std::min(frames, kLongest));
  // v cut to 0 .. L; a NaN gives 0. Each choice is the one a vector maximum and minimum make.
  const auto cut = [length](double v) {
    const double positive = v > 0 ? v : 0.0;
    return positive < length ? positive : length;
  };
  static constexpr std::array<double, kTileColumns> kIndices = [] {
    std::array<double, kTileColumns> indices{};
    for (std::size_t i = 0; i < indices.size(); ++i) indices[i] = static_cast<double>(i);
    return indices;
  }();
  for (std::size_t base = 0; base < count; base += kIndices.size()) {
    const std::size_t run = std::min(kIndices.size(), count - base);
    const auto base_index = static_cast<double>(base);
    std::uint64_t* from = ranges.from.data() + base;
    std::uint64_t* to = ranges.to.data() + base;
    for (std::size_t i = 0; i < run; ++i) {
      const double a = first + (base_index + kIndices[i]) * frames_per_column;
      const double b = a + frames_per_column;
      const double start = cut(a);
      const double end = cut(b);
      const double start_near = nearest_whole(start);
      const double end_near = nearest_whole(end);
      const double floor_start = start_near > start ? start_near - 1.0 : start_near;
      const double ceil_end = end_near < end ? end_near + 1.0 : end_near;
      // All ones, which kNoFrames is, for a column outside.
      const std::uint64_t outside = 0 - static_cast<std::uint64_t>(a >= length || b <= 0);
      from[i] = whole_bits(floor_start) | outside;
      to[i] = whole_bits(ceil_end) | outside;
    }
  }
  return ranges;
}

// The level of the summary a column of `span` frames reads: the coarsest whose block fits the
// span, else the finest. Levels go from fine to coarse, so the same level serves every span
// from its block up to the next level's.
struct ChosenLevel {
  const PeakPair* pairs = nullptr;  // none where the level lacks the channel
  std::uint64_t pair_count = 0;
  std::uint64_t block = 1;
  int shift = -1;  // log2 of the block where it is a power of two, as the editor's are
  std::uint64_t spans_from = 0;
  std::uint64_t spans_to = 0;

  ChosenLevel(const WaveSummary& summary, std::size_t channel, std::uint64_t span) {
    const auto& levels = summary.levels;
    const auto coarsest = std::find_if(levels.rbegin(), levels.rend(), [span](const SummaryLevel& l) { return l.block <= span; });
    const auto at = coarsest != levels.rend() ? static_cast<std::size_t>(levels.rend() - coarsest - 1) : 0;
    const SummaryLevel& chosen = levels[at];
    spans_from = at == 0 ? 0 : chosen.block;
    spans_to = at + 1 < levels.size() ? levels[at + 1].block : std::numeric_limits<std::uint64_t>::max();
    if (channel >= chosen.channels.size() || chosen.block == 0) return;
    pairs = chosen.channels[channel].data();
    pair_count = chosen.channels[channel].size();
    block = chosen.block;
    shift = std::has_single_bit(block) ? std::countr_zero(block) : -1;
  }

  bool serves(std::uint64_t span) const { return span >= spans_from && span < spans_to; }
  std::uint64_t block_of(std::uint64_t frame) const { return shift >= 0 ? frame >> shift : frame / block; }
};

// The product in double rounds to the float quotient for every 16-bit value.
PeakColumn summary_column(std::int16_t low, std::int16_t high) {
  constexpr double kScale = 1.0 / 32767.0;
  return {true, static_cast<float>(low * kScale), static_cast<float>(high * kScale)};
}

// One column at a time, each choosing its level; columns the summary lacks are left without
// data.
void read_summary_by_column(const WaveSummary& summary, std::size_t channel, const std::uint64_t* from,
                            const std::uint64_t* to, std::span<PeakColumn> columns) {
  std::optional<ChosenLevel> level;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    if (from[i] >= to[i]) continue;
    const std::uint64_t span = to[i] - from[i];
    if (!level || !level->serves(span)) level.emplace(summary, channel, span);
    if (!level->pairs) continue;
    // `to` is below 2^52, so rounding it up to a block cannot overflow.
    const std::uint64_t first = level->block_of(from[i]);
    const std::uint64_t end = std::min(level->block_of(to[i] + level->block - 1), level->pair_count);
    if (first >= end) continue;
    std::int16_t low = level->pairs[first].first;
    std::int16_t high = level->pairs[first].second;
    for (std::uint64_t k = first + 1; k < end; ++k) {
      low = std::min(low, level->pairs[k].first);
      high = std::max(high, level->pairs[k].second);
    }
    columns[i] = summary_column(low, high);
  }
}

// The extremes of every run of `length` blocks from the first of `count` on: runs of one
// block are the pairs, and a run of n from runs of m, n <= 2m, is two of them that overlap or
// meet, so that lengths double pass by pass.
class BlockRuns {
 public:
  BlockRuns(const PeakPair* pairs, std::size_t count, std::size_t length) : count_(count), extremes_(2 * count) {
    std::int16_t* low = extremes_.data();
    std::int16_t* high = low + count;
    for (std::size_t k = 0; k < count; ++k) {
      low[k] = pairs[k].first;
      high[k] = pairs[k].second;
    }
    for (std::size_t done = 1; done < length;) {
      const std::size_t next = std::min(2 * done, length);
      const std::size_t step = next - done;
      for (std::size_t k = 0; k + step < count; ++k) {
        low[k] = std::min(low[k], low[k + step]);
        high[k] = std::max(high[k], high[k + step]);
      }
      done = next;
    }
  }

  std::int16_t low(std::size_t run) const { return extremes_[run]; }
  std::int16_t high(std::size_t run) const { return extremes_[count_ + run]; }

 private:
  std::size_t count_;
  std::vector<std::int16_t> extremes_;  // the minima, then the maxima
};

// Up to this many columns are read at one level at once.
constexpr std::size_t kColumnsAtOnce = kTileColumns;

// Every column with frames at once, where they read one level and each covers between c and
// 2c of its blocks: a column's blocks [first, end) are then the runs of c blocks from `first`
// and up to `end`, so that with the runs worked out once a column costs two look-ups and no
// branch on its count, which varies from column to column. False where the columns do not fit
// that, and nothing is read.
ORV_WIDE_VECTOR_CLONES
bool read_summary_at_one_level(const WaveSummary& summary, std::size_t channel, const std::uint64_t* from,
                               const std::uint64_t* to, std::span<PeakColumn> columns) {
  // Columns past the ends of the frames lie before and after the others, all of which must
  // have frames.
  std::size_t begin = 0;
  std::size_t end = columns.size();
  while (begin < end && from[begin] == kNoFrames) ++begin;
  while (begin < end && from[end - 1] == kNoFrames) --end;
  if (begin == end) return true;
  const ChosenLevel level(summary, channel, to[begin] - from[begin]);
  if (!level.pairs || level.shift < 0) return false;
  // Frames and blocks are below 2^52, so signed words hold them and their differences, which
  // lets the compiler take their least and greatest four at a time.
  using Whole = std::int64_t;
  constexpr Whole kMost = std::numeric_limits<Whole>::max();
  const std::size_t count = end - begin;
  const int shift = level.shift;
  const std::uint64_t round_up = level.block - 1;
  const auto pair_count = static_cast<Whole>(level.pair_count);
  const auto spans_from = static_cast<Whole>(level.spans_from);
  const auto spans_to = static_cast<Whole>(std::min<std::uint64_t>(level.spans_to, kMost));
  std::array<Whole, kColumnsAtOnce> firsts;
  std::array<Whole, kColumnsAtOnce> ends;
  Whole unserved = 0, lowest = kMost, highest = 0, fewest = kMost, most = 0;
  for (std::size_t i = begin; i < end; ++i) {
    const auto span = static_cast<Whole>(to[i] - from[i]);
    unserved |= static_cast<Whole>(span <= 0) | static_cast<Whole>(span < spans_from) |
                static_cast<Whole>(span >= spans_to);
    // `to` is below 2^52, so rounding it up to a block cannot overflow.
    const auto first = static_cast<Whole>(from[i] >> shift);
    const Whole stop = std::min(static_cast<Whole>((to[i] + round_up) >> shift), pair_count);
    firsts[i - begin] = first;
    ends[i - begin] = stop;
    lowest = std::min(lowest, first);
    highest = std::max(highest, stop);
    fewest = std::min(fewest, stop - first);
    most = std::max(most, stop - first);
  }
  if (unserved != 0 || fewest <= 0 || most > 2 * fewest) return false;
  const BlockRuns runs(level.pairs + lowest, static_cast<std::size_t>(highest - lowest), static_cast<std::size_t>(fewest));
  for (std::size_t i = 0; i < count; ++i) {
    const auto head = static_cast<std::size_t>(firsts[i] - lowest);
    const auto tail = static_cast<std::size_t>(ends[i] - fewest - lowest);
    columns[begin + i] = summary_column(std::min(runs.low(head), runs.low(tail)), std::max(runs.high(head), runs.high(tail)));
  }
  return true;
}

// The columns whose frames the summary's blocks cover, from the pairs of those blocks; the
// others are left without data, for the samples to give. True when every column with frames
// has data.
bool read_summary(const WaveSummary& summary, std::size_t channel, const ColumnRanges& ranges,
                  std::vector<PeakColumn>& columns) {
  bool all_read = true;
  for (std::size_t at = 0; at < columns.size(); at += kColumnsAtOnce) {
    const auto part = std::span(columns).subspan(at, std::min(kColumnsAtOnce, columns.size() - at));
    const std::uint64_t* from = ranges.from.data() + at;
    const std::uint64_t* to = ranges.to.data() + at;
    if (!read_summary_at_one_level(summary, channel, from, to, part)) {
      read_summary_by_column(summary, channel, from, to, part);
      all_read = false;
    }
  }
  return all_read;
}

constexpr std::uint32_t kSign = 0x80000000u;

// The rows each column paints in the wave colour, as write_rows tests them: column x reaches
// row y where y - starts[x] <= last - first, unsigned; that is kept as a signed word with the
// sign bit flipped, so that eight columns are compared in one instruction. A column without
// rows starts past the last row and reaches none.
struct ColumnRows {
  std::vector<std::uint32_t> starts;
  std::vector<std::int32_t> spans;
  // From the first row any column reaches to one past the last; no row where from >= to.
  std::uint32_t from = std::numeric_limits<std::uint32_t>::max();
  std::uint32_t to = 0;
};

// A run of columns' levels apart, which lets the compiler work out the rows of eight at once.
struct ColumnLevels {
  std::size_t count = 0;
  std::array<float, kTileColumns> low;
  std::array<float, kTileColumns> high;
  std::array<std::uint32_t, kTileColumns> has_data;
};

// Without branches, which way a column's comparisons go being data: positions are cut to
// 0 .. rows before they are converted, to `Whole`, a word wide enough for every row.
template <typename Whole>
[[gnu::always_inline]] inline void rows_of(const ColumnLevels& levels, std::uint32_t rows, float middle, float gain,
                                           std::size_t at, ColumnRows& reached) {
  const float reach = std::max(middle - 1.0f, 1.0f);
  const auto limit = static_cast<float>(rows);
  const Whole last_row = static_cast<Whole>(rows) - 1;
  // A NaN level, as a NaN gain gives, draws as silence.
  const auto position = [&](float v) {
    const float scaled = v * gain;
    const float level = scaled == scaled ? std::min(std::max(scaled, -1.0f), 1.0f) : 0.0f;
    return std::min(std::max(middle - level * reach, 0.0f), limit);
  };
  const std::size_t count = levels.count;
  const float* low = levels.low.data();
  const float* high = levels.high.data();
  const std::uint32_t* has_data = levels.has_data.data();
  std::uint32_t* starts = reached.starts.data() + at;
  std::int32_t* spans = reached.spans.data() + at;
  std::uint32_t from = reached.from;
  std::uint32_t to = reached.to;
  for (std::size_t x = 0; x < count; ++x) {
    const auto top = static_cast<Whole>(position(high[x]));
    const float bottom_at = position(low[x]);
    auto bottom = static_cast<Whole>(bottom_at);
    bottom += static_cast<Whole>(static_cast<float>(bottom) < bottom_at);
    // Rows below the image are dropped. The choices are masks, which GCC turns into vector
    // code where it gives up on the selections they stand for.
    const auto first = static_cast<std::uint32_t>(top);
    const auto last = static_cast<std::uint32_t>(std::min(std::max(bottom, top), last_row));
    const std::uint32_t drawn = 0u - static_cast<std::uint32_t>((has_data[x] != 0) & (top <= last_row));
    const std::uint32_t start = (first & drawn) | (rows & ~drawn);
    starts[x] = start;
    spans[x] = static_cast<std::int32_t>(((last - first) & drawn) ^ kSign);
    from = std::min(from, start);
    to = std::max(to, (last + 1) & drawn);
  }
  reached.from = from;
  reached.to = to;
}

ORV_WIDE_VECTOR_CLONES
ColumnRows column_rows(std::span<const PeakColumn> columns, std::size_t width, std::uint32_t rows, float middle,
                       float gain) {
  ColumnRows reached{std::vector<std::uint32_t>(width, rows), std::vector<std::int32_t>(width, static_cast<std::int32_t>(kSign))};
  ColumnLevels levels;
  for (std::size_t at = 0; at < columns.size(); at += levels.count) {
    levels.count = std::min(kTileColumns, columns.size() - at);
    const PeakColumn* run = columns.data() + at;
    // Apart, as the compiler copies the levels eight at a time but not with the flag beside them.
    for (std::size_t x = 0; x < levels.count; ++x) {
      levels.low[x] = run[x].min;
      levels.high[x] = run[x].max;
    }
    for (std::size_t x = 0; x < levels.count; ++x) levels.has_data[x] = run[x].has_data;
    // Eight columns at a time convert to 32-bit words, which hold any row of a tile up to 2^30
    // rows; taller ones take 64-bit words.
    if (rows <= (1u << 30)) {
      rows_of<std::int32_t>(levels, rows, middle, gain, at, reached);
    } else {
      rows_of<std::int64_t>(levels, rows, middle, gain, at, reached);
    }
  }
  return reached;
}

// Writes every pixel once, row by row: the rows no column reaches are cleared in two blocks,
// and in the others each pixel takes the wave colour where its column reaches the row, eight
// pixels a step. Painting columns into cleared pixels wrote the pixels they reach twice, and a
// cache line for each row of a column.
ORV_WIDE_VECTOR_CLONES
void write_rows(const ColumnRows& reached, std::uint8_t* pixels, std::uint32_t rows, std::uint64_t centre_row,
                std::uint32_t centre_word, std::uint32_t wave_word) {
  const std::size_t width = reached.starts.size();
  const std::uint32_t* starts = reached.starts.data();
  const std::int32_t* spans = reached.spans.data();
  // The rows above and below all columns are cleared in two blocks, which memset writes
  // without first reading them in; then the centre line where it lies there.
  const std::size_t stride = width * 4;
  const std::uint32_t reached_from = std::min(reached.from, rows);
  const std::uint32_t reached_to = std::max(reached.to, reached_from);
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
  const ColumnRanges ranges = column_ranges(count, first, frames_per_column, channels.front().size());
  if (frames_per_column >= kSummaryFromZoom && summary && !summary->levels.empty() &&
      read_summary(*summary, channel, ranges, columns)) {
    return columns;
  }
  for (std::size_t i = 0; i < count; ++i) {
    if (columns[i].has_data) continue;
    const std::uint64_t from = ranges.from[i];
    const std::uint64_t to = ranges.to[i];
    if (from < to) {
      columns[i] = sample_column(samples, from, to);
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
  const ColumnRows reached = column_rows(columns.first(std::min(count, columns.size())), width, rows, middle, gain);
  write_rows(reached, tile.bytes.data(), rows, centre_row, centre, pixel_word(wave_colour));
  return tile;
}

ui::Image tile_image(TilePixels pixels) {
  // The size always matches: width and height are at least 1 and the bytes were made for them.
  return ui::Image::from_premultiplied_bgra(pixels.width, pixels.height, std::move(pixels.bytes)).value();
}

}  // namespace sound_app::editor
