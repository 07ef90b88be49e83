/*
 * Builds the wave area's scene from a tab, a frame description and a tile cache, and checks the
 * resulting lists without painting them. Most expected numbers follow from one scale, 100 frames
 * to a pixel on an area of 1200 by 600, so frame 20000 lies at x = 200. Rectangles are recognised
 * by their exact bounds or by the alpha of their colour, and waveform tiles by their place in the
 * image list or their cache key. The tests at the end cover the packing of colours into words and
 * views with extreme positions and zooms.
 */
#include "editor/area/wave_area_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "editor/area/peak_tiles.h"
#include "editor/tests/editor_doubles.h"
#include "widgets/palette.h"

namespace sound_app::editor {
namespace {

// At 100 frames per pixel this width shows 120000 frames, which takes five tiles of 256 px, the
// fifth only partly in view.
constexpr float kW = 1200.0f;
constexpr float kH = 600.0f;

document::DocumentTab file_of(std::size_t channels, std::size_t frames, std::vector<session::Marker> markers = {}) {
  auto audio = std::make_shared<dsp::AudioBuffer>(dsp::AudioBuffer::silent(48000, channels, frames));
  document::Document doc{session::Json::object(), std::nullopt,
                         document::SoundFile{audio, std::make_shared<const std::vector<session::Marker>>(markers)}};
  document::DocumentTab tab =
      document::DocumentTab::new_head(std::move(doc), std::nullopt, document::SaveFormat::unset(), "a", {});
  // Fixes the scale the expected positions rely on. A file of 480000 frames is then 4800 px long,
  // four times the width of the area.
  tab.frames_per_pixel = 100;
  return tab;
}

AreaColours colours() {
  AreaColours c{};
  // Tell the members apart by alpha.
  c.canvas = {0, 0, 0, 0.01f};
  c.ruler_background = {0, 0, 0, 0.02f};
  c.separator = {0, 0, 0, 0.03f};
  c.primary_soft = {0, 0, 0, 0.04f};
  // Used at two strengths: whole for the bar of the selection (0.5) and times 0.22 for its fill in
  // the lanes (0.11).
  c.selection_ring = {0, 0, 0, 0.5f};
  c.muted_text = {0, 0, 0, 0.06f};
  c.primary = {0, 0, 0, 0.07f};
  // Not 0.08, because the scene gives marker regions that alpha and the two could not be told
  // apart.
  c.tick = {0, 0, 0, 0.085f};
  c.faint = {0, 0, 0.5f, 0.09f};
  return c;
}

struct Scene {
  explicit Scene(document::DocumentTab t, bool spectrum = false, std::uint64_t play = 0)
      : tab(std::move(t)),
        frame{kW, kH, wave_lane_layout(kH, tab.sound_file()->audio->channels.size(), spectrum), colours(), play,
              nullptr, nullptr} {}
  WaveAreaScene build() {
    // Text is measured as 7 px a character, so the layout of labels does not depend on a font.
    return wave_area_scene(tab, frame, cache, [](std::string_view text) { return 7.0f * text.size(); });
  }
  // Must stay declared before `frame`: members are initialised in this order, and the frame's
  // layout reads the channel count from the tab.
  document::DocumentTab tab;
  WaveAreaFrame frame;
  // Kept between calls of `build()`, so a second build can find the tiles of the first.
  TileCache cache;
};

std::vector<float> alphas(const WaveAreaScene& scene) {
  std::vector<float> out;
  for (const AreaRect& r : scene.lists.rects) out.push_back(r.colour.a);
  return out;
}

// Compares floats exactly, so an expected position must be one the scene's arithmetic reaches
// without rounding.
bool has_rect(const WaveAreaScene& scene, ui::Bounds bounds) {
  return std::ranges::any_of(scene.lists.rects, [&](const AreaRect& r) { return r.bounds == bounds; });
}

TEST(WaveAreaScene, BandsFirstThenTheMarksInTheirOrder) {
  // In pixels: the marker's region runs from 100 to 150, the playhead is at 200, and the selection
  // set below runs from 10 to 30.
  Scene s(file_of(2, 480000, {{"m", 10000, 5000, ""}}), false, 20000);
  s.tab.view = document::plain_view(1000, 3000);
  const WaveAreaScene scene = s.build();
  ASSERT_GE(scene.lists.rects.size(), 5u);
  // From the back: the canvas, the overview, the ruler, and the separators under the ruler and the
  // overview. The paint puts exactly the first five rectangles under the images, so another one
  // among them would push a separator over the waveform.
  const std::vector<ui::Bounds> first_five{
      {{0, 0}, {kW, kH}}, {{0, 0}, {kW, 36}}, {{0, 36}, {kW, 32}}, {{0, 67}, {kW, 1}}, {{0, 35}, {kW, 1}}};
  for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(scene.lists.rects[i].bounds, first_five[i]) << i;
  const std::vector<float> a = alphas(scene);
  // Span box, lane separator, two selection fills and the bar, region and line, playhead lines, ticks.
  const std::vector<float> expected{0.01f, 0.02f, 0.02f, 0.03f, 0.03f, 0.04f, 0.03f, 0.11f, 0.11f, 0.5f};
  ASSERT_GT(a.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(a[i], expected[i], 1e-6) << i;
  EXPECT_NEAR(a[10], 0.08f, 1e-6);  // the region
  EXPECT_NEAR(a[11], 0.70f, 1e-6);  // the marker line
  EXPECT_NEAR(a[12], 0.07f, 1e-6);  // the playhead in the lanes
  EXPECT_NEAR(a[13], 0.07f, 1e-6);  // and in the overview
  EXPECT_NEAR(a[14], 0.085f, 1e-6);  // the first tick
  // The playhead line is 2 px wide and centred on x = 200.
  EXPECT_TRUE(has_rect(scene, {{199.5f, 36}, {2, kH - 36}}));
  // The images: the overview strip, then the lane tiles by channel and tile.
  ASSERT_EQ(scene.lists.images.size(), 1u + 2 * 5);
  EXPECT_EQ(scene.lists.images[0].bounds, (ui::Bounds{{0, 4}, {kW, 28}}));
  // The two lanes share the 532 px below y = 68, so each is 266 high. A tile keeps 2 px clear
  // above and below: 68 + 2 = 70 and 266 - 4 = 262. The second lane starts at 334, its tiles at
  // 336.
  EXPECT_EQ(scene.lists.images[1].bounds, (ui::Bounds{{0, 70}, {256, 262}}));
  EXPECT_EQ(scene.lists.images[6].bounds, (ui::Bounds{{0, 336}, {256, 262}}));
  ASSERT_TRUE(scene.tag);
  // The tag stands 3 px right of the playhead at 200. Frame 20000 at 48000 Hz is 0.417 s, shown
  // with one decimal.
  EXPECT_EQ(scene.tag->left, 203);
  EXPECT_EQ(scene.tag->text, "0:00.4");
}

TEST(WaveAreaScene, AnEmptyFileHasBandsPlayheadAndRulerButNoStripOrTiles) {
  Scene s(file_of(1, 0));
  const WaveAreaScene scene = s.build();
  EXPECT_TRUE(scene.empty_file);
  EXPECT_TRUE(scene.lists.images.empty());
  EXPECT_TRUE(s.cache.entries.empty());
  // The overview scales positions by the file's length, which is 0 here; the line still has to
  // land at x = 0.
  EXPECT_TRUE(has_rect(scene, {{0, 0}, {1, 36}}));  // the overview playhead at 0
  EXPECT_TRUE(scene.tag);
  EXPECT_FALSE(scene.labels.empty());
}

TEST(WaveAreaScene, OnlyTheMaskedChannelIsGreenAndSelected) {
  Scene s(file_of(2, 480000));
  s.tab.view = document::plain_view(0, 100000);
  // Bit 0 stands for channel 0, so the second channel is left out of the selection.
  s.tab.view.channel_mask = 0b1;
  const WaveAreaScene scene = s.build();
  std::vector<std::uint32_t> colours;
  for (const auto& [key, entry] : s.cache.entries) {
    // The overview strip shares the cache under a channel number of its own and is left out of the
    // count.
    if (key.channel != kOverviewChannel) colours.push_back(key.colour);
  }
  const std::uint32_t faint = colour_word(s.frame.colours.faint);
  EXPECT_EQ(std::ranges::count(colours, kWaveGreenWord), 5);
  EXPECT_EQ(std::ranges::count(colours, faint), 5);
  // Exact equality works because the expected alpha comes from the same float product as the
  // fill's.
  const auto fills = std::ranges::count_if(scene.lists.rects, [](const AreaRect& r) { return r.colour.a == 0.5f * 0.22f; });
  EXPECT_EQ(fills, 1);
  EXPECT_TRUE(has_rect(scene, {{0, 68}, {1000, 266}}));
}

TEST(WaveAreaScene, ASelectionFarBeyondTheViewIsDrawnFromMinus2ToWPlus2) {
  Scene s(file_of(1, 48000000));
  // Unclipped, the selection would run from x = -10000 to 390000. Its ends are held 2 px outside
  // the area, so neither shows as an edge.
  s.tab.view_start = 1000000;
  s.tab.view = document::plain_view(0, 40000000);
  const WaveAreaScene scene = s.build();
  EXPECT_TRUE(has_rect(scene, {{-2, 68}, {kW + 4, 532}}));
  EXPECT_TRUE(has_rect(scene, {{-2, 64}, {kW + 4, 4}}));
}

TEST(WaveAreaScene, MarkersLeftOfTheViewKeepTheirFlagUntil120PxAndTheirLineUntil2Px) {
  // With the view starting at frame 100000, the markers lie at x = -1.5, -100 and -200. The first
  // keeps both line and flag, the second only its flag, and the third has neither.
  Scene s(file_of(1, 480000, {{"near", 99850, 0, ""}, {"far", 90000, 0, ""}, {"gone", 80000, 0, ""}}));
  s.tab.view_start = 100000;
  const WaveAreaScene scene = s.build();
  ASSERT_EQ(scene.flags.size(), 2u);
  EXPECT_EQ(scene.flags[0].index, 0u);
  EXPECT_EQ(scene.flags[0].left, -1.5f);
  EXPECT_EQ(scene.flags[1].name, "far");
  EXPECT_TRUE(has_rect(scene, {{-1.5f, 40}, {1, kH - 40}}));
  EXPECT_FALSE(has_rect(scene, {{-100, 40}, {1, kH - 40}}));
  // Point markers have no region.
  EXPECT_EQ(std::ranges::count_if(scene.lists.rects, [](const AreaRect& r) { return r.colour.a == 0.08f; }), 0);
}

TEST(WaveAreaScene, APlayheadAtTheRightEdgeHasNoLineOrTagButItsOverviewLine) {
  // The right edge belongs to the outside: x = 1200 on a width of 1200 is no longer in view. The
  // overview shows the whole file, so there the playhead lies at 120000 / 480000 * 1200 = 300.
  Scene s(file_of(1, 480000), false, 120000);  // x = 1200
  const WaveAreaScene scene = s.build();
  EXPECT_FALSE(scene.tag);
  EXPECT_FALSE(has_rect(scene, {{1199.5f, 36}, {2, kH - 36}}));
  EXPECT_TRUE(has_rect(scene, {{300, 0}, {1, 36}}));
  // The cursor line of the empty selection at 0.
  EXPECT_TRUE(has_rect(scene, {{0, 68}, {1, 532}}));
}

TEST(WaveAreaScene, SpectralShapesNeedASelectionRange) {
  Scene s(file_of(1, 480000), true);
  const float top = s.frame.layout.spectrogram_top;
  const float height = s.frame.layout.spectrogram_height;
  s.tab.view.spectral = std::make_shared<const dsp::SpectralSelection>(
      dsp::SpectralSelection{dsp::SpectralStroke{{{1000, 0.5f}, {5000, 0.5f}}, 100.0, 0.1f}});
  // The view's selection is still empty, so the stroke is there but nothing is drawn.
  EXPECT_TRUE(s.build().lists.paths.empty());
  s.tab.view = document::plain_view(1000, 5000);
  // Set again because assigning a plain view replaced the whole view state, the stroke included.
  s.tab.view.spectral = std::make_shared<const dsp::SpectralSelection>(
      dsp::SpectralSelection{dsp::SpectralStroke{{{1000, 0.5f}, {5000, 0.5f}}, 100.0, 0.1f}});
  const WaveAreaScene stroke = s.build();
  ASSERT_EQ(stroke.lists.paths.size(), 1u);
  EXPECT_EQ(stroke.lists.paths[0].points, (std::vector<ui::Point>{{10, 0.5f * height + top}, {50, 0.5f * height + top}}));
  // The stroke's 0.1 is a radius as a share of the spectrogram's height, so the line is twice that
  // wide.
  EXPECT_FLOAT_EQ(stroke.lists.paths[0].line_width, height * 0.2f);
  EXPECT_FLOAT_EQ(stroke.lists.paths[0].colour.a, 0.35f);

  s.tab.view.spectral = std::make_shared<const dsp::SpectralSelection>(
      dsp::SpectralSelection{dsp::SpectralPolygon{{{1000, 0}, {5000, 0}, {3000, 1}}}});
  const WaveAreaScene polygon = s.build();
  ASSERT_EQ(polygon.lists.paths.size(), 2u);
  EXPECT_EQ(polygon.lists.paths[0].line_width, 0.0f);
  EXPECT_EQ(polygon.lists.paths[0].points.size(), 3u);
  EXPECT_EQ(polygon.lists.paths[1].line_width, 1.0f);
  // The paint does not close a stroked path, so the outline repeats its first point. The heights
  // count down from the top: 0 is the upper edge and 1 the lower.
  EXPECT_EQ(polygon.lists.paths[1].points, (std::vector<ui::Point>{{10, top}, {50, top}, {30, top + height}, {10, top}}));

  s.tab.view.spectral.reset();
  // 24000 Hz is half the sample rate and maps to the top; 40 Hz maps to the bottom. The band
  // therefore fills the full height, with a 1 px line at each edge.
  s.tab.view.band = std::pair{40.0f, 24000.0f};
  const WaveAreaScene band = s.build();
  const float bottom = top + height;
  EXPECT_TRUE(has_rect(band, {{10, top}, {40, bottom - top}}));
  EXPECT_TRUE(has_rect(band, {{10, top}, {40, 1}}));
  EXPECT_TRUE(has_rect(band, {{10, bottom}, {40, 1}}));
}

TEST(WaveAreaScene, TheSpectrogramPictureIsStretchedBelowItsSeparator) {
  Scene s(file_of(1, 480000), true);
  const ui::Image picture = ui::Image::from_premultiplied_bgra(1, 1, {8, 10, 28, 255}).value();
  s.frame.spectrogram = &picture;
  const WaveAreaScene scene = s.build();
  const float top = s.frame.layout.spectrogram_top;
  EXPECT_TRUE(has_rect(scene, {{0, top}, {kW, 1}}));
  ASSERT_FALSE(scene.lists.images.empty());
  EXPECT_EQ(scene.lists.images.back().image, picture);
  // The picture is a single pixel, so its size has no say in the bounds. It starts 1 px down and
  // is 1 px shorter, which leaves the separator visible.
  EXPECT_EQ(scene.lists.images.back().bounds, (ui::Bounds{{0, top + 1}, {kW, s.frame.layout.spectrogram_height - 1}}));
}

// The lanes end with the file: the last tile reaches the column of the last frame and no
// further, so neither its waveform nor its centre line runs on past the end.
TEST(WaveAreaScene, TheLastTileEndsWithTheFilesLastColumn) {
  // The columns are the file's length in pixels, rounded up, less the 256 of the first tile: 48050
  // frames are 480.5 px, so 481 - 256 = 225.
  struct Case {
    std::size_t frames;
    double view_start;
    float last_left;
    std::size_t last_columns;
  };
  const Case cases[] = {
      {48050, 0, 256, 225},         // 480.5 px: the column with the last frame counts
      {48000, 0, 256, 224},         // the end on a column's edge
      {51200, 0, 256, 256},         // the end on a tile's edge
      {48050, 3000, 226, 225},      // scrolled by 30 px
      {25601, 0, 256, 1},           // one frame in the last tile
  };
  for (const Case& c : cases) {
    Scene s(file_of(2, c.frames));
    s.tab.view_start = c.view_start;
    const WaveAreaScene scene = s.build();
    ASSERT_EQ(scene.lists.images.size(), 1u + 2 * 2) << c.frames;
    // Index 0 is the overview strip, followed by two tiles for each channel, so the last tiles are
    // at 2 and 4 and the full one stands just before each.
    for (const std::size_t last : {2u, 4u}) {
      const AreaImage& tile = scene.lists.images[last];
      EXPECT_EQ(tile.bounds.origin.x, c.last_left) << c.frames << " " << last;
      EXPECT_EQ(tile.bounds.size.width, static_cast<float>(c.last_columns)) << c.frames << " " << last;
      EXPECT_EQ(tile.image.width(), c.last_columns) << c.frames << " " << last;
      EXPECT_EQ(scene.lists.images[last - 1].bounds.size.width, 256) << c.frames << " " << last;
    }
  }
}

TEST(WaveAreaScene, AnUnchangedViewOnlyLooksTilesUp) {
  Scene s(file_of(2, 480000));
  (void)s.build();
  // Notes which image each tile holds. Position and channel are enough as a key while the colours,
  // zoom and document stay the same.
  std::map<std::pair<std::uint64_t, std::uint16_t>, std::uint64_t> images;
  for (const auto& [key, entry] : s.cache.entries) images[{key.position, key.channel}] = entry.image.id();
  const std::uint64_t used = s.cache.used_bytes;
  const std::uint64_t generation = s.cache.generation;
  (void)s.build();
  // The generation rises by one for each lookup, so the second build looked up every tile once and
  // no more.
  EXPECT_EQ(s.cache.generation - generation, images.size());
  EXPECT_EQ(s.cache.used_bytes, used);
  for (const auto& [key, entry] : s.cache.entries) {
    EXPECT_EQ(entry.image.id(), (images[{key.position, key.channel}]));
    // A newer stamp shows that the entry was used in the second build, while the unchanged image
    // id above shows it was not drawn again.
    EXPECT_GT(entry.stamp, generation);
  }
  // An edit's new document revision asks for new tiles.
  s.tab.document_revision += 1;
  (void)s.build();
  // The tiles of the old revision stay in the cache beside the new ones, so the count doubles.
  EXPECT_EQ(s.cache.entries.size(), 2 * images.size());
}

}  // namespace
}  // namespace sound_app::editor

namespace sound_app::editor {
namespace {

TEST(ColourWord, ComponentsRoundHalfAwayFromZeroIntoTheirBytes) {
  // The word holds alpha in its top byte, then red, green and blue, as the case with zero alpha
  // below also shows.
  EXPECT_EQ(colour_word(ui::rgb(0x22a55a)), kWaveGreenWord);
  EXPECT_EQ(colour_word({0, 0, 0.5f, 0.5f}), 0x80808080u);  // 127.5 rounds up
  EXPECT_EQ(colour_word({0, 0, 1, 1}), 0xffffffffu);
  EXPECT_EQ(colour_word({0, 0, 2, -1}), 0x00ffffffu);  // held to 0 … 255
  // A lightness that is not a number becomes 0 and leaves the alpha intact, giving opaque black.
  EXPECT_EQ(colour_word({0, 0, std::numeric_limits<float>::quiet_NaN(), 1}), 0xff000000u);
}

// Covers a zoom of 0, starts far beyond either end of the file and a start that is not a number,
// with a playhead at the largest 64-bit value.
TEST(WaveAreaScene, ViewsOfNoSizeOrFarAwayDrawAtMostTheTilesTheWidthHolds) {
  for (const auto& [start, zoom] : std::vector<std::pair<double, double>>{
           {0, 0}, {1e300, 1.0 / 32}, {-1e300, 1e-300}, {std::numeric_limits<double>::quiet_NaN(), 100}}) {
    Scene s(file_of(1, 480000, {{"m", 1000, 1u << 31, ""}}), false, std::numeric_limits<std::uint64_t>::max());
    s.tab.view_start = start;
    s.tab.frames_per_pixel = zoom;
    const WaveAreaScene scene = s.build();
    // The overview strip plus one lane. A width of 1200 px that begins inside a tile can touch six
    // of them: from offset 255 it ends at 1455, within the sixth.
    EXPECT_LE(scene.lists.images.size(), 1u + 6) << start << " " << zoom;
  }
}

}  // namespace
}  // namespace sound_app::editor
