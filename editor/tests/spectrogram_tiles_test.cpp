#include "editor/spectrogram/spectrogram_tiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>
#include <vector>

namespace sound_app::editor {
namespace {

std::vector<float> sine(double hz, float amplitude, std::size_t length, std::uint32_t rate = 48000) {
  std::vector<float> samples(length);
  for (std::size_t i = 0; i < length; ++i) {
    samples[i] = amplitude * static_cast<float>(std::sin(2.0 * std::numbers::pi * hz * i / rate));
  }
  return samples;
}

std::shared_ptr<const dsp::AudioBuffer> buffer(dsp::ChannelList channels, std::uint32_t rate = 48000) {
  return std::make_shared<const dsp::AudioBuffer>(dsp::AudioBuffer::create(std::move(channels), rate).value());
}

std::span<const std::uint8_t> frame_levels(const SpectrogramTile& tile, std::size_t frame) {
  return std::span(tile.levels).subspan(frame * tile.bins, tile.bins);
}

SpectrogramTile only_tile(std::shared_ptr<const dsp::AudioBuffer> samples, SpectrogramTileId id) {
  const std::vector<SpectrogramResult> results = spectrogram_job({{id}, std::move(samples)});
  EXPECT_EQ(results.size(), 1u);
  return results.empty() ? SpectrogramTile{} : *results.front().tile;
}

TEST(SpectrogramTiles, ASineOnABinPeaksThereAtItsLevel) {
  // Bin 100 at 48 kHz, amplitude 0.5: the Hann window halves it, so |X| = 0.5 * 1024 * 0.5 =
  // 256 and m = 0.5, -6.02 dB, byte (110 - 6.02) / 110 * 255 = 241; the neighbours hold half
  // of that, -12.04 dB, byte 227.
  const SpectrogramTile tile = only_tile(buffer({sine(48000.0 * 100 / 2048, 0.5f, 96000)}), {0, 0});
  for (const std::size_t frame : {10u, 50u, 180u}) {
    const auto levels = frame_levels(tile, frame);
    EXPECT_EQ(std::ranges::max_element(levels) - levels.begin(), 100) << frame;
    EXPECT_NEAR(levels[100], 241, 1) << frame;
    EXPECT_NEAR(levels[99], 227, 1) << frame;
    EXPECT_NEAR(levels[101], 227, 1) << frame;
    EXPECT_EQ(levels[600], 0) << frame;
  }
}

TEST(SpectrogramTiles, FramesAreCentredOnTheirHop) {
  // A unit impulse at sample 40 * 512 lies at the centre of frame 40's window (weight 1:
  // |X| = 1 in every bin, -54.2 dB, byte 129), at weight 0.5 in frames 39 and 41 (-60.2 dB,
  // byte 115) and at weight 0 at the first sample of frame 42's window.
  std::vector<float> samples(48000, 0.0f);
  samples[40 * 512] = 1.0f;
  const SpectrogramTile tile = only_tile(buffer({samples}), {0, 0});
  const std::vector<std::pair<std::size_t, std::uint8_t>> expected = {{38, 0}, {39, 115}, {40, 129}, {41, 115}, {42, 0}};
  for (const auto& [frame, level] : expected) {
    const auto levels = frame_levels(tile, frame);
    EXPECT_EQ(levels[0], level) << frame;
    EXPECT_EQ(levels[512], level) << frame;
    EXPECT_EQ(levels[1024], level) << frame;
  }
}

TEST(SpectrogramTiles, TilesCoverTheChannelsFramesAndNoMore) {
  struct Case {
    std::size_t length;
    std::uint64_t tile;
    std::uint64_t first_frame;
    std::uint64_t frame_count;
  };
  const std::vector<Case> cases = {
      {48000, 0, 0, 95},     // ceil(48000 / 512) + 1 frames
      {48000, 1, 95, 0},     // past the last frame
      {144000, 0, 0, 256},   //
      {144000, 1, 256, 27},  // the last, short tile of 283 frames
      {131072, 1, 256, 1},   // 256 hops exactly: one frame more
      {0, 0, 0, 1},          // an empty channel still has the frame at sample 0
  };
  for (const Case& c : cases) {
    const SpectrogramTile tile = only_tile(buffer({std::vector<float>(c.length, 0.0f)}), {0, c.tile});
    EXPECT_EQ(tile.first_frame, c.first_frame) << c.length << " " << c.tile;
    EXPECT_EQ(tile.frame_count, c.frame_count) << c.length << " " << c.tile;
    EXPECT_EQ(tile.bins, 1025u);
    EXPECT_EQ(tile.levels, std::vector<std::uint8_t>(c.frame_count * 1025, 0)) << "silence is below the floor";
  }
  EXPECT_EQ(spectrogram_frame_count(48000), 95u);
  EXPECT_EQ(spectrogram_frame_count(0), 1u);
}

TEST(SpectrogramTiles, AChannelBeyondTheFilesReadsItsLastAndNoChannelReadsSilence) {
  const auto stereo = buffer({std::vector<float>(48000, 0.0f), sine(48000.0 * 100 / 2048, 0.5f, 48000)});
  const std::vector<SpectrogramResult> results = spectrogram_job({{{0, 0}, {5, 0}, {1, 0}}, stereo});
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[0].id, (SpectrogramTileId{0, 0}));
  EXPECT_EQ(results[1].id, (SpectrogramTileId{5, 0}));
  EXPECT_EQ(results[2].id, (SpectrogramTileId{1, 0}));
  EXPECT_EQ(frame_levels(*results[0].tile, 40)[100], 0);
  EXPECT_NEAR(frame_levels(*results[1].tile, 40)[100], 241, 1);
  EXPECT_EQ(results[1].tile->levels, results[2].tile->levels);

  const SpectrogramTile none = only_tile(buffer({}), {0, 0});
  EXPECT_EQ(none.frame_count, 1u);
  EXPECT_EQ(none.levels, std::vector<std::uint8_t>(1025, 0));
}

}  // namespace
}  // namespace sound_app::editor
