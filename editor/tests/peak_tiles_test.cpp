#include "editor/area/peak_tiles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "editor/area/wave_summary.h"

namespace sound_app::editor {
namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kMax = std::numeric_limits<float>::max();
constexpr float kLowest = std::numeric_limits<float>::lowest();

// Frame i holds i / 10000, so each column's extremes name the frames it read.
dsp::ChannelList ramp(std::size_t frames, std::size_t channels = 1) {
  dsp::ChannelList list(channels, std::vector<float>(frames));
  for (std::size_t c = 0; c < channels; ++c) {
    for (std::size_t i = 0; i < frames; ++i) list[c][i] = static_cast<float>(i) / 10000.0f + static_cast<float>(c);
  }
  return list;
}

PeakColumn frames(std::size_t first, std::size_t last, float channel = 0) {
  return {true, static_cast<float>(first) / 10000.0f + channel, static_cast<float>(last) / 10000.0f + channel};
}

TEST(PeakColumns, ColumnsCoverTheFramesTheyReach) {
  const dsp::ChannelList samples = ramp(2500, 2);
  struct Case {
    const char* name;
    std::size_t channel;
    std::size_t count;
    double first;
    double zoom;
    std::vector<PeakColumn> expected;
  };
  const Case cases[] = {
      {"starts before 0 and ends after it", 0, 1, -5.0, 10.0, {frames(0, 4)}},
      {"ends at 0", 0, 1, -10.0, 10.0, {PeakColumn{}}},
      {"starts at the end", 0, 1, 2500.0, 10.0, {PeakColumn{}}},
      {"the last column is cut at the length", 0, 3, 0.0, 1000.0, {frames(0, 999), frames(1000, 1999), frames(2000, 2499)}},
      {"a fractional end is rounded up", 0, 2, 0.0, 2.5, {frames(0, 2), frames(2, 4)}},
      {"a channel past the last reads the last", 7, 1, 0.0, 10.0, {frames(0, 9, 1)}},
      {"a zoom of 0 reads one sample", 0, 2, 7.0, 0.0, {frames(7, 7), frames(7, 7)}},
      {"a zoom of 0 past the end reads none", 0, 1, 2500.0, 0.0, {PeakColumn{}}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(compute_peak_columns(samples, nullptr, c.channel, c.count, c.first, c.zoom), c.expected) << c.name;
  }
}

// The frames the rule gives a column starting at a: from = max(a, 0) truncated and
// to = min(ceil(a + z), L); none for a column past either end.
std::optional<std::pair<std::size_t, std::size_t>> rule_frames(double a, double zoom, std::size_t length) {
  if (a >= static_cast<double>(length) || a + zoom <= 0) return std::nullopt;
  return std::pair{static_cast<std::size_t>(std::max(a, 0.0)),
                   std::min(static_cast<std::size_t>(std::ceil(a + zoom)), length)};
}

// Columns of random starts and zooms, fractions halfway between frames among them, against the
// rule itself.
TEST(PeakColumns, EveryColumnReadsTheFramesOfTheRule) {
  constexpr std::size_t kLength = 3000;
  const dsp::ChannelList samples = ramp(kLength);
  std::mt19937 random(11);
  std::uniform_real_distribution<double> start(-600.0, 3100.0);
  const double zooms[] = {0.5, 1.0, 1.5, 2.5, 1.0 / 3.0, 7.25, 64.0, 255.9, 1e-9};
  for (int round = 0; round < 202; ++round) {
    double zoom = zooms[round % std::size(zooms)];
    double first = round % 3 == 0 ? std::round(start(random)) + 0.5 : start(random);
    std::size_t count = 1 + random() % 40;
    // A start whose columns end a frame later in places where s + i × z is rounded once, as a
    // fused multiply-add would round it.
    if (round == 200) std::tie(first, zoom, count) = std::tuple{157.60000000000002, 2.2, 37};
    // More columns than a tile's, which are worked out in runs.
    if (round == 201) std::tie(first, zoom, count) = std::tuple{-10.3, 3.7, 700};
    const std::vector<PeakColumn> columns = compute_peak_columns(samples, nullptr, 0, count, first, zoom);
    for (std::size_t i = 0; i < count; ++i) {
      const double a = first + static_cast<double>(i) * zoom;
      PeakColumn expected;
      if (const auto range = rule_frames(a, zoom, kLength)) {
        const auto [from, to] = *range;
        expected = from < to ? frames(from, to - 1) : frames(from, from);
      }
      ASSERT_EQ(columns[i], expected) << "first " << first << " zoom " << zoom << " column " << i;
    }
  }
}

TEST(PeakColumns, NaNSamplesAreSkippedAndNoChannelsGiveNoData) {
  const dsp::ChannelList samples{{kNaN, 0.5f, kNaN, -0.25f, kNaN, kNaN}};
  EXPECT_EQ(compute_peak_columns(samples, nullptr, 0, 3, 0.0, 2.0),
            (std::vector<PeakColumn>{{true, 0.5f, 0.5f}, {true, -0.25f, -0.25f}, {true, kMax, kLowest}}));
  // The running extremes start at the finite ends, which an infinite sample does not pass.
  const float infinity = std::numeric_limits<float>::infinity();
  EXPECT_EQ(compute_peak_columns({{infinity, -infinity}}, nullptr, 0, 2, 0.0, 1.0),
            (std::vector<PeakColumn>{{true, kMax, infinity}, {true, -infinity, kLowest}}));
  EXPECT_EQ(compute_peak_columns({}, nullptr, 0, 2, 0.0, 1.0), std::vector<PeakColumn>(2));
}

// A summary whose pairs are not those of the samples, so that a column shows which it read.
WaveSummary marked_summary(std::size_t pairs, std::size_t channels = 1) {
  WaveSummary summary;
  SummaryLevel finest{256, std::vector<std::vector<PeakPair>>(channels)};
  SummaryLevel coarse{1024, std::vector<std::vector<PeakPair>>(channels)};
  for (std::size_t k = 0; k < pairs; ++k) {
    for (auto& channel : finest.channels) channel.push_back({static_cast<std::int16_t>(-100 - k), static_cast<std::int16_t>(100 + k)});
  }
  for (std::size_t k = 0; k < (pairs + 3) / 4; ++k) {
    for (auto& channel : coarse.channels) channel.push_back({-30000, 30000});
  }
  summary.levels = {finest, coarse};
  return summary;
}

TEST(PeakColumns, FromAZoomOf256TheSummaryIsRead) {
  const dsp::ChannelList samples = ramp(4096);
  const WaveSummary summary = marked_summary(16);
  const auto pair = [](int k) { return PeakColumn{true, (-100.0f - k) / 32767.0f, (100.0f + k) / 32767.0f}; };
  EXPECT_EQ(compute_peak_columns(samples, &summary, 0, 2, 512.0, 256.0), (std::vector<PeakColumn>{pair(2), pair(3)}));
  // Just below 256 frames per column the samples are read.
  EXPECT_EQ(compute_peak_columns(samples, &summary, 0, 1, 512.0, 255.9), (std::vector<PeakColumn>{frames(512, 767)}));
  // A column of 1024 frames or more reads the coarser level.
  EXPECT_EQ(compute_peak_columns(samples, &summary, 0, 1, 0.0, 1024.0),
            (std::vector<PeakColumn>{{true, -30000 / 32767.0f, 30000 / 32767.0f}}));
  // Unaligned, a column reads every block it touches.
  const auto spanning = compute_peak_columns(samples, &summary, 0, 1, 300.0, 256.0);
  EXPECT_EQ(spanning, (std::vector<PeakColumn>{{true, -102 / 32767.0f, 102 / 32767.0f}}));
  // A channel the summary lacks reads the samples of the last channel.
  EXPECT_EQ(compute_peak_columns(ramp(4096, 2), &summary, 1, 1, 0.0, 256.0), (std::vector<PeakColumn>{frames(0, 255, 1)}));
  // No block in range: past the summary's pairs.
  const WaveSummary short_summary = marked_summary(2);
  EXPECT_EQ(compute_peak_columns(samples, &short_summary, 0, 1, 1024.0, 256.0), (std::vector<PeakColumn>{frames(1024, 1279)}));
}

TEST(PeakColumns, BlocksOfAnySizeAreReadAndAShorterLastColumnReadsAFinerLevel) {
  WaveSummary summary;
  SummaryLevel finest{300, {{}}};
  for (std::int16_t k = 0; k < 6; ++k) finest.channels[0].push_back({static_cast<std::int16_t>(-100 - k), static_cast<std::int16_t>(100 + k)});
  summary.levels = {finest, SummaryLevel{1200, {{{-30000, 30000}, {-30000, 30000}}}}};
  // The first column spans 1,300 frames (blocks of 1,200); the second is cut at the length to
  // 500 frames, 1,300 .. 1,800, which are blocks 4 and 5 of 300.
  EXPECT_EQ(compute_peak_columns(ramp(1800), &summary, 0, 2, 0.0, 1300.0),
            (std::vector<PeakColumn>{{true, -30000 / 32767.0f, 30000 / 32767.0f}, {true, -105 / 32767.0f, 105 / 32767.0f}}));
}

// The rule for a column read from a summary, the level chosen for each column on its own.
PeakColumn summary_rule(const dsp::ChannelList& samples, const WaveSummary& summary, std::size_t channel, double a,
                        double zoom) {
  const auto range = rule_frames(a, zoom, samples.front().size());
  if (!range) return {};
  const auto [from, to] = *range;
  const SummaryLevel* level = &summary.levels.front();
  for (auto coarser = summary.levels.rbegin(); coarser != summary.levels.rend(); ++coarser) {
    if (coarser->block <= to - from) {
      level = &*coarser;
      break;
    }
  }
  if (channel < level->channels.size()) {
    const std::vector<PeakPair>& pairs = level->channels[channel];
    const std::size_t end = std::min((to + level->block - 1) / level->block, pairs.size());
    if (from / level->block < end) {
      std::int16_t low = std::numeric_limits<std::int16_t>::max(), high = std::numeric_limits<std::int16_t>::min();
      for (std::size_t k = from / level->block; k < end; ++k) {
        low = std::min(low, pairs[k].first);
        high = std::max(high, pairs[k].second);
      }
      return {true, low / 32767.0f, high / 32767.0f};
    }
  }
  return frames(from, to - 1, static_cast<float>(std::min(channel, samples.size() - 1)));
}

// Random summaries of four levels, blocks 256 × 4^k, against the rule column by column: zooms
// whose columns cover one to nine blocks, aligned and not, tiles of more than 256 columns,
// columns cut at either end, a level shorter than the frames and a channel the summary lacks.
TEST(PeakColumns, SummaryColumnsAreTheExtremesOfTheBlocksTheyTouch) {
  std::mt19937 random(5);
  const double zooms[] = {256.0, 300.5, 511.0, 1000.0, 1023.9, 4096.0, 3.0 * 4096 + 7, 16384.0 * 3.9, 70000.0, 2e6};
  for (int round = 0; round < 120; ++round) {
    const std::size_t length = 20000 + random() % 300000;
    const dsp::ChannelList samples = ramp(length, 2);
    WaveSummary summary;
    for (std::uint64_t block = 256; summary.levels.size() < 4; block *= 4) {
      SummaryLevel level{block, {{}}};
      // Now and then a level holds fewer pairs than the frames need.
      std::size_t pairs = (length + block - 1) / block;
      if (round % 7 == 3 && block == 1024) pairs /= 2;
      for (std::size_t k = 0; k < pairs; ++k) {
        const auto low = static_cast<std::int16_t>(random() % 65536 - 32768);
        level.channels[0].push_back({low, static_cast<std::int16_t>(low + random() % (32768 - low))});
      }
      summary.levels.push_back(level);
    }
    const double zoom = zooms[round % std::size(zooms)];
    const std::size_t count = 1 + random() % 700;
    const double first = std::uniform_real_distribution<double>(-zoom * 20, static_cast<double>(length))(random);
    const std::size_t channel = round % 11 == 5 ? 1 : 0;
    const std::vector<PeakColumn> columns = compute_peak_columns(samples, &summary, channel, count, first, zoom);
    for (std::size_t i = 0; i < count; ++i) {
      const double a = first + static_cast<double>(i) * zoom;
      ASSERT_EQ(columns[i], summary_rule(samples, summary, channel, a, zoom))
          << "round " << round << " first " << first << " zoom " << zoom << " column " << i;
    }
  }
  // A start that is not a number covers no frames, and each column gives the first sample.
  const dsp::ChannelList samples = ramp(4096);
  const WaveSummary summary = marked_summary(16);
  EXPECT_EQ(compute_peak_columns(samples, &summary, 0, 2, std::nan(""), 256.0), (std::vector<PeakColumn>(2, frames(0, 0))));
}

// Tiles drawn as rows of letters: '.' transparent, 'w' the wave colour, 'c' the centre line.
ui::PixelBytes golden(const std::vector<std::string>& rows, std::array<std::uint8_t, 4> wave,
                      std::array<std::uint8_t, 4> centre) {
  ui::PixelBytes bytes;
  for (const std::string& row : rows) {
    for (const char pixel : row) {
      const std::array<std::uint8_t, 4> value = pixel == 'w' ? wave : pixel == 'c' ? centre : std::array<std::uint8_t, 4>{};
      bytes.insert(bytes.end(), value.begin(), value.end());
    }
  }
  return bytes;
}

constexpr std::uint32_t kRed = 0xff0000ffu;            // opaque red
constexpr std::uint32_t kHalfGreen = 0x8000ff00u;      // green at alpha 128
constexpr std::array<std::uint8_t, 4> kRedBytes{0, 0, 255, 255};
constexpr std::array<std::uint8_t, 4> kHalfGreenBytes{0, 128, 0, 128};

TEST(PeakRaster, ColumnsPaintTheirRowsOverTheCentreLine) {
  const PeakColumn full{true, -1.0f, 1.0f};
  const PeakColumn silent{true, 0.0f, 0.0f};
  const PeakColumn none{};
  struct Case {
    const char* name;
    std::vector<PeakColumn> columns;
    std::uint32_t height;
    std::uint32_t centre;
    float gain;
    std::vector<std::string> rows;
  };
  const Case cases[] = {
      {"full scale, silence and no data", {full, silent, none}, 6, kHalfGreen, 1.0f,
       {"...", "w..", "w..", "wwc", "w..", "w.."}},
      {"an odd height paints silence on two rows", {silent, none, full}, 5, kHalfGreen, 1.0f,
       {"...", "..w", "wcw", "w.w", "..w"}},
      {"a gain above 1 clips at the edges", {{true, -0.5f, 0.5f}, {true, -0.25f, 0.25f}, none}, 6, kHalfGreen, 2.0f,
       {"...", "w..", "ww.", "wwc", "ww.", "w.."}},
      {"a gain of 0 draws silence", {full, full, full}, 6, kHalfGreen, 0.0f,
       {"...", "...", "...", "www", "...", "..."}},
      {"a NaN gain draws silence", {full, none, none}, 6, kHalfGreen, kNaN,
       {"...", "...", "...", "wcc", "...", "..."}},
      {"a centre colour of 0 shows nothing", {none, silent, none}, 6, 0, 1.0f,
       {"...", "...", "...", ".w.", "...", "..."}},
      {"a height of 0 gives two rows", {silent, full, none}, 0, kHalfGreen, 1.0f, {"wwc", ".w."}},
      {"a height of 1 gives two rows", {silent, full, none}, 1, kHalfGreen, 1.0f, {"wwc", "ww."}},
  };
  for (const Case& c : cases) {
    const TilePixels tile = rasterize_peak_columns(c.columns, 3, c.height, kRed, c.centre, c.gain);
    EXPECT_EQ(tile.width, 3u) << c.name;
    EXPECT_EQ(tile.height, c.rows.size()) << c.name;
    EXPECT_EQ(tile.bytes, golden(c.rows, kRedBytes, kHalfGreenBytes)) << c.name;
  }
}

TEST(PeakRaster, ColoursArePremultipliedByTruncation) {
  // Red 200, green 100, blue 50 at alpha 128.
  const TilePixels tile = rasterize_peak_columns(std::vector<PeakColumn>{{true, 0, 0}}, 1, 2, 0x803264c8u, 0, 1.0f);
  EXPECT_EQ(tile.bytes, (ui::PixelBytes{0, 0, 0, 0, 25, 50, 100, 128}));
}

TEST(PeakRaster, AFullScaleColumnOf100RowsPaintsRows1Through99AndNoColumnsGiveOneEmptyColumn) {
  const TilePixels tall = rasterize_peak_columns(std::vector<PeakColumn>{{true, -1, 1}}, 1, 100, kRed, 0, 1.0f);
  for (std::size_t y = 0; y < 100; ++y) EXPECT_EQ(tall.bytes[y * 4 + 3], y == 0 ? 0 : 255) << y;
  const TilePixels empty = rasterize_peak_columns({}, 0, 4, kRed, kHalfGreen, 1.0f);
  EXPECT_EQ(empty.width, 1u);
  EXPECT_EQ(empty.bytes, ui::PixelBytes(16, 0));
  const ui::Image image = tile_image(rasterize_peak_columns(std::vector<PeakColumn>{{true, 0, 0}}, 1, 4, kRed, 0, 1));
  EXPECT_TRUE(image.premultiplied());
  EXPECT_EQ(image.width(), 1u);
  EXPECT_EQ(image.height(), 4u);
}

// Whatever order the painter writes in, each pixel is the wave's where its column reaches it
// (the top rounded up the image, the bottom down), else the centre line's on the middle row.
TEST(PeakRaster, EveryPixelIsTheOneItsColumnGives) {
  std::mt19937 random(7);
  std::uniform_real_distribution<float> level(-1.2f, 1.2f);
  const auto pick = [&](float v) {
    const auto odd = random() % 16;
    return odd == 0 ? kNaN : odd == 1 ? kMax : odd == 2 ? kLowest : v;
  };
  const auto pixel_at = [](const TilePixels& tile, std::size_t x, std::size_t y) {
    const std::size_t at = (y * tile.width + x) * 4;
    return std::array<std::uint8_t, 4>{tile.bytes[at], tile.bytes[at + 1], tile.bytes[at + 2], tile.bytes[at + 3]};
  };
  for (const std::uint32_t height : {0u, 1u, 3u, 8u, 41u, 160u}) {
    for (const float gain : {1.0f, 2.5f, 0.5f}) {
      // Columns in runs that share most rows, as neighbouring columns of sound do, and loners.
      std::vector<PeakColumn> columns;
      const std::size_t count = 1 + random() % 23;
      for (std::size_t x = 0; x < count; ++x) {
        const float centre = x % 5 == 0 ? level(random) : 0.0f;
        const float a = pick(centre + level(random) * 0.3f), b = pick(centre + level(random) * 0.3f);
        columns.push_back({random() % 7 != 0, std::min(a, b), std::max(a, b)});
      }
      const TilePixels tile = rasterize_peak_columns(columns, count, height, kRed, kHalfGreen, gain);
      const std::uint32_t rows = std::max(height, 2u);
      ASSERT_EQ(tile.bytes.size(), count * rows * 4);
      const float middle = static_cast<float>(height) * 0.5f;
      const float reach = std::max(middle - 1.0f, 1.0f);
      const auto row_of = [&](float v) {
        const float scaled = std::isnan(v * gain) ? 0.0f : std::clamp(v * gain, -1.0f, 1.0f);
        return std::clamp(middle - scaled * reach, 0.0f, static_cast<float>(rows));
      };
      for (std::size_t x = 0; x < count; ++x) {
        const float top = std::floor(row_of(columns[x].max));
        const float bottom = std::min(std::max(std::ceil(row_of(columns[x].min)), top), static_cast<float>(rows - 1));
        for (std::uint32_t y = 0; y < rows; ++y) {
          const bool wave = columns[x].has_data && top < static_cast<float>(rows) && y >= top && y <= bottom;
          const auto expected = wave ? kRedBytes : y == static_cast<std::uint32_t>(middle) ? kHalfGreenBytes
                                                                                            : std::array<std::uint8_t, 4>{};
          ASSERT_EQ(pixel_at(tile, x, y), expected) << "height " << height << " gain " << gain << " at " << x << ", " << y;
        }
      }
    }
  }
}

}  // namespace
}  // namespace sound_app::editor
