// The tracks area's drawing instructions and texts, worked out from snapshots of a session.

#include "editor/area/tracks_area_scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "editor/area/tracks_scene_parts.h"
#include "session/effect.h"

namespace sound_app::editor {
namespace {

using tracks_paint::Fill;
using tracks_paint::Outline;
using tracks_paint::Polygon;
using tracks_paint::Stroke;
using tracks_paint::Tile;

// Builds snapshots of a session by hand, turns each into drawing instructions and texts, and
// compares these with pixel positions worked out on paper. The Scene fixture holds the snapshot
// and a tile cache; a test changes the snapshot and calls build, as often as it likes, over the
// same cache. Its defaults set the arithmetic used throughout: the timeline starts at x = 232 and
// y = 44, and 100 frames make one pixel. Waveforms need decoded samples as well, which
// with_samples adds. This rate serves as the session's and, unless a test says otherwise, as the
// medium's.
constexpr std::uint32_t kRate = 48000;

AreaColours colours() {
  AreaColours c{};
  // Tell the members apart by alpha.
  c.canvas = {0, 0, 0, 0.01f};
  c.ruler_background = {0, 0, 0, 0.02f};
  c.separator = {0, 0, 0, 0.03f};
  // Some tests multiply these alphas: 0.8 * 0.35 for a selected row here, and 0.4 * 0.55 for the
  // fade fill below.
  c.primary_soft = {0.5f, 0.5f, 0.5f, 0.8f};
  c.selection_ring = {0, 0, 0, 0.5f};
  c.lane_background = {0, 0, 0, 0.055f};
  c.primary = {0, 0, 0, 0.07f};
  c.tick = {0, 0, 0, 0.085f};
  c.faint = {0, 0, 0.5f, 0.09f};
  c.fade_fill = {0, 0, 0.2f, 0.4f};
  c.recording = {0, 1, 0.5f, 1};
  return c;
}

// The default medium, 1, is the one a Scene registers, so another id stands for a medium the
// session does not know.
session::Clip clip(std::uint64_t id, std::uint64_t start, std::uint64_t length, std::uint64_t media = 1) {
  session::Clip c;
  c.id = id;
  c.name = "Intro";
  c.media = media;
  c.start = start;
  c.length = length;
  return c;
}

session::MediaRef media(std::uint64_t id, std::uint32_t rate) {
  session::MediaRef m;
  m.id = id;
  m.sample_rate = rate;
  m.channels = 1;
  return m;
}

audio::SharedAudio ten_seconds(std::uint32_t rate = kRate) {
  dsp::AudioBuffer audio = dsp::AudioBuffer::silent(rate, 1, rate * 10);
  // Neighbouring samples alternate between -0.5 and 0.5, so the signal is never silent at any
  // zoom.
  for (std::size_t i = 0; i < audio.channels[0].size(); ++i) audio.channels[0][i] = i % 2 ? 0.5f : -0.5f;
  return std::make_shared<const dsp::AudioBuffer>(std::move(audio));
}

using Tracks = std::vector<std::vector<session::Clip>>;

// A session of one Music track per clip list (ids from 1), medium 1 at `media_rate`.
struct Scene {
  explicit Scene(std::vector<std::vector<session::Clip>> tracks = {{}}, std::uint32_t media_rate = kRate) {
    // The width must stay the 232 px header plus the lane width below, as the snapshot carries
    // both and nothing here derives one from the other.
    frame.width = 1232;
    frame.height = 500;
    frame.colours = colours();
    frame.frames_per_px = 100;
    frame.lane_width = 1000;
    frame.session = session::Session::create(kRate);
    frame.session.media.push_back(media(1, media_rate));
    std::uint64_t id = 1;
    for (auto& clips : tracks) {
      session::Track track;
      track.id = id++;
      track.kind = session::TrackKind::Music;
      track.clips = session::SharedList<session::Clip>(std::move(clips));
      frame.session.tracks.push_back(std::move(track));
    }
  }
  // The cache outlives each build, which lets a test count how many tiles a second build adds.
  TracksScene build() { return tracks_area_scene(frame, cache); }
  void with_samples() { frame.buffers[1] = ten_seconds(); }

  TracksFrame frame;
  TileCache cache;
};

// Picks the items of one kind out of the mixed list, as copies and still in painting order.
template <class T>
std::vector<T> all(const TracksScene& scene) {
  std::vector<T> out;
  for (const TracksPaintItem& item : scene.items) {
    if (const T* found = std::get_if<T>(&item)) out.push_back(*found);
  }
  return out;
}

bool has_fill(const TracksScene& scene, ui::Bounds bounds) {
  return std::ranges::any_of(all<Fill>(scene), [&](const Fill& f) { return f.bounds == bounds; });
}

ui::Bounds rect(float x, float y, float w, float h) { return {{x, y}, {w, h}}; }

// The tile positions a scene looked up, in order.
std::vector<std::uint64_t> tile_positions(const TileCache& cache) {
  std::vector<std::uint64_t> out;
  for (const auto& [key, entry] : cache.entries) out.push_back(key.position);
  // Sorted so that the result does not depend on how the cache orders its keys.
  std::ranges::sort(out);
  return out;
}

// Half open: range(3, 8) is 3 to 7.
std::vector<std::uint64_t> range(std::uint64_t from, std::uint64_t to) {
  std::vector<std::uint64_t> out;
  for (std::uint64_t k = from; k < to; ++k) out.push_back(k);
  return out;
}

TEST(TracksAreaScene, RowsClipsAndRulerComeInPaintingOrder) {
  Scene s({{clip(5, 0, 48000)}});
  // Selecting the clip is what adds the outline checked below.
  s.frame.selected_clips = {5};
  s.frame.session.markers.push_back({"Cue", 24000, 0, ""});
  s.frame.play_position = 12000;
  s.with_samples();
  const TracksScene scene = s.build();
  ASSERT_FALSE(scene.items.empty());
  // The background, the row and its separator, the clip's box and strip.
  EXPECT_EQ(std::get<Fill>(scene.items[0]).bounds, rect(0, 0, 1232, 500));
  // The first row fills y 44 to 144, and its separator takes the last pixel line, 143.
  EXPECT_EQ(std::get<Fill>(scene.items[1]).bounds, rect(232, 44, 1000, 100));
  EXPECT_EQ(std::get<Fill>(scene.items[2]).bounds, rect(232, 143, 1000, 1));
  // The clip's box keeps 8 px free above and below, 52 to 136, and is 48000 / 100 = 480 px wide.
  EXPECT_EQ(std::get<Fill>(scene.items[3]).bounds, rect(232, 52, 480, 84));
  EXPECT_FLOAT_EQ(std::get<Fill>(scene.items[3]).radius, 8);
  EXPECT_EQ(std::get<Fill>(scene.items[4]).bounds, rect(232, 52, 480, 3));
  EXPECT_TRUE(std::holds_alternative<Tile>(scene.items[5]));
  // The selection ring lies one pixel outside the box on each side.
  EXPECT_EQ(all<Outline>(scene).front().bounds, rect(231, 51, 482, 86));
  // Last the ruler, a tick, the marker line and the playhead, in that order.
  const auto ruler = std::ranges::find_if(scene.items, [](const TracksPaintItem& item) {
    const Fill* f = std::get_if<Fill>(&item);
    return f && f->bounds == rect(0, 0, 1232, 44);
  });
  ASSERT_NE(ruler, scene.items.end());
  EXPECT_EQ(std::get<Fill>(*(ruler + 1)).bounds, rect(0, 43, 1232, 1));
  // The marker at frame 24000 lies at 232 + 240 = 472 and runs from the ruler's lower edge to the
  // bottom.
  EXPECT_EQ(std::get<Fill>(scene.items[scene.items.size() - 2]).bounds, rect(472, 44, 1, 456));
  EXPECT_EQ(std::get<Fill>(scene.items.back()).bounds, rect(351.5f, 32, 2, 468));
  EXPECT_EQ(scene.flags.size(), 1u);
  EXPECT_FLOAT_EQ(scene.flags[0].left, 472);
  ASSERT_TRUE(scene.tag);
  // Frame 12000 is 0.25 s, cut to tenths and not rounded up. The playhead is at x = 352 and its
  // tag begins 3 px to the right.
  EXPECT_EQ(scene.tag->text, "0:00.2");
  EXPECT_FLOAT_EQ(scene.tag->left, 355);
}

TEST(TracksAreaScene, TilesFollowTheVisibleStretchOfAClip) {
  struct Row {
    double view_start;
    std::vector<std::uint64_t> tiles;
  };
  // A 10-s clip at 100 frames per pixel is 4800 px long.
  for (const Row& row : {Row{0, range(0, 4)}, Row{100000, range(3, 8)}}) {
    Scene s({{clip(5, 0, 480000)}});
    s.frame.view_start = row.view_start;
    s.with_samples();
    const TracksScene scene = s.build();
    EXPECT_EQ(tile_positions(s.cache), row.tiles) << row.view_start;
    const auto tiles = all<Tile>(scene);
    ASSERT_FALSE(tiles.empty());
    // Tile 3 begins at 768 - 1000 + 232 = 0, to the left of the timeline, so the clip rectangle
    // checked next is what keeps it from painting over the headers.
    EXPECT_FLOAT_EQ(tiles.front().bounds.origin.x, static_cast<float>(row.tiles.front()) * 256 - 1000 * (row.view_start > 0) + 232);
    EXPECT_EQ(tiles.front().clip, rect(232, 70, 1000, 62));
  }
}

TEST(TracksAreaScene, SamplesPerPixelFollowTheMediaRateAndTheStretch) {
  struct Row {
    std::uint32_t media_rate;
    double stretch;
    std::optional<std::uint64_t> media;
    double expected;
  };
  // The result is 480 * media rate / session rate / stretch, so 44100 Hz gives 441 and a stretch
  // of 2 halves that. A stretch of zero or less is raised to 0.01, giving 48000. A media rate of 0
  // or an unknown medium leaves the 480 unscaled.
  const Row rows[] = {
      {44100, 1.0, 1, 441.0},   {44100, 2.0, 1, 220.5},  {48000, 0.0, 1, 480.0 / 0.01},
      {48000, -3.0, 1, 48000.0}, {0, 1.0, 1, 480.0},     {44100, 1.0, 9, 480.0},
  };
  for (const Row& row : rows) {
    Scene s({{}}, row.media_rate);
    session::Clip c = clip(5, 0, 1000, *row.media);
    c.stretch = row.stretch;
    EXPECT_DOUBLE_EQ(clip_samples_per_px(s.frame.session, c, 480), row.expected) << row.media_rate << " " << row.stretch;
  }
  Scene zero;
  // A session rate of 0 counts as 1, which avoids a division by zero and leaves 48000 * 480.
  zero.frame.session.sample_rate = 0;
  EXPECT_DOUBLE_EQ(clip_samples_per_px(zero.frame.session, clip(5, 0, 1), 480), 48000.0 * 480);
}

TEST(TracksAreaScene, ClipTilesAreKeyedByTheirOwnOffset) {
  Scene s({{clip(5, 0, 480000)}});
  s.with_samples();
  (void)s.build();
  // The number of tiles one clip needs is the measure for both comparisons below.
  const std::size_t shared = s.cache.entries.size();
  // A second clip of the same file at the same zoom and offset shares the tiles.
  s.frame.session.tracks.edit(0).clips.push_back(clip(6, 0, 480000));
  (void)s.build();
  EXPECT_EQ(s.cache.entries.size(), shared);
  // Offset 1 at tile 0 is not offset 0 at tile 2^20, although their old position words agreed.
  TileKey at_offset_one{.source = 1, .id = 1, .position = 0, .offset = 1, .zoom = 100, .height = 62};
  TileKey far_tile = at_offset_one;
  far_tile.position = std::uint64_t{1} << 20;
  far_tile.offset = 0;
  EXPECT_FALSE(at_offset_one == far_tile);
  // The new offset gives the second clip keys of its own, while the first clip's tiles stay in the
  // cache, so the count doubles.
  s.frame.session.tracks.edit(0).clips.edit(1).offset = 1;
  (void)s.build();
  EXPECT_EQ(s.cache.entries.size(), 2 * shared);
}

TEST(TracksAreaScene, GainLabelsAndTileGain) {
  struct Row {
    float gain_db;
    std::string label;
    float tile_gain;
  };
  // The tile gain is 10^(dB / 20), taken from the exact value, while the label shows one decimal
  // and is left out when that would read 0.0. So -0.04 dB has no label but still scales the tile,
  // and -0.06 dB reads -0.1. At -150 dB the gain is exactly 0.
  const Row rows[] = {{0.0f, "Intro", 1.0f},          {-0.04f, "Intro", std::pow(10.0f, -0.002f)},
                      {-0.06f, "Intro  -0.1 dB", std::pow(10.0f, -0.003f)}, {-3.5f, "Intro  -3.5 dB", std::pow(10.0f, -0.175f)},
                      {2.0f, "Intro  +2.0 dB", std::pow(10.0f, 0.1f)},       {-150.0f, "Intro  -150.0 dB", 0.0f}};
  for (const Row& row : rows) {
    session::Clip c = clip(5, 0, 1000);
    c.gain_db = row.gain_db;
    EXPECT_EQ(clip_label_text(c, false), row.label) << row.gain_db;
    EXPECT_FLOAT_EQ(clip_tile_gain(row.gain_db), row.tile_gain) << row.gain_db;
  }
  EXPECT_EQ(clip_label_text(clip(5, 0, 1000), true), "Intro (File missing)");
  Scene s({{clip(5, 0, 480000)}});
  s.frame.session.tracks.edit(0).clips.edit(0).gain_db = -150;
  s.with_samples();
  (void)s.build();
  ASSERT_FALSE(s.cache.entries.empty());
  // Gain is part of the tile key, and a silenced clip still looks up its tiles, with gain 0.
  EXPECT_EQ(s.cache.entries.begin()->first.gain, 0.0f);
}

TEST(TracksAreaScene, AMissingFileDrawsFaintWithoutTilesWhateverTheCacheHolds) {
  Scene s({{clip(5, 0, 48000)}});
  s.with_samples();
  // The samples are loaded too, so the test shows that the missing mark wins over decoded audio.
  s.frame.missing_media = {1};
  const TracksScene scene = s.build();
  EXPECT_TRUE(all<Tile>(scene).empty());
  EXPECT_TRUE(s.cache.entries.empty());
  const ui::Hsla faint = colours().faint;
  // The box takes 18 % of the faint colour's alpha, while the strip on top keeps it whole.
  EXPECT_EQ(std::get<Fill>(scene.items[3]).colour, faint.with_alpha(faint.a * 0.18f));
  EXPECT_EQ(std::get<Fill>(scene.items[4]).colour, faint);
  ASSERT_EQ(scene.row_labels.size(), 1u);
  EXPECT_EQ(scene.row_labels[0].kind, RowLabel::Kind::MissingClip);
  EXPECT_EQ(scene.row_labels[0].text, "Intro (File missing)");
  // Undecoded media show the box but no waveform either.
  Scene undecoded({{clip(5, 0, 48000)}});
  EXPECT_TRUE(all<Tile>(undecoded.build()).empty());
}

TEST(TracksAreaScene, FadesAndHandlesByWidth) {
  struct Row {
    std::uint64_t length;  // frames at 100 per pixel
    std::uint64_t fade_in;
    std::size_t triangles;
    bool handles;
  };
  // At 100 frames per pixel the clips are 30 and 31 px wide, and handles appear from the wider
  // one. A 5 px fade draws its triangle, and a 1 px fade does not, though its handle remains.
  const Row rows[] = {{3000, 500, 1, false}, {3100, 500, 1, true}, {3100, 100, 0, true}, {3100, 0, 0, true}};
  for (const Row& row : rows) {
    Scene s({{clip(5, 0, row.length)}});
    s.frame.session.tracks.edit(0).clips.edit(0).fade_in.length = row.fade_in;
    const TracksScene scene = s.build();
    EXPECT_EQ(all<Polygon>(scene).size(), row.triangles) << row.length << " " << row.fade_in;
    const float fi = static_cast<float>(row.fade_in) / 100;
    // The handle is an 8 px square centred on the end of the fade, so it sits at the clip's left
    // edge when there is no fade.
    EXPECT_EQ(has_fill(scene, rect(232 + fi - 4, 54, 8, 8)), row.handles) << row.length << " " << row.fade_in;
  }
  Scene s({{clip(5, 0, 48000)}});
  s.frame.session.tracks.edit(0).clips.edit(0).fade_out.length = 4800;
  const auto triangle = all<Polygon>(s.build());
  ASSERT_EQ(triangle.size(), 1u);
  // A fade-out of 4800 frames covers the last 48 px before the clip's right edge at 712. The
  // triangle starts at 55, just under the 3 px strip, and reaches the bottom of the box at 136.
  EXPECT_EQ(triangle[0].points, (std::vector<ui::Point>{{664, 55}, {712, 55}, {712, 136}}));
  EXPECT_EQ(triangle[0].colour, colours().fade_fill.with_alpha(0.4f * 0.55f));
}

TEST(TracksAreaScene, AMutedClipIsDrawnLikeAnyOther) {
  Scene plain({{clip(5, 0, 48000)}});
  Scene muted({{clip(5, 0, 48000)}});
  muted.frame.session.tracks.edit(0).clips.edit(0).muted = true;
  const TracksScene a = plain.build();
  const TracksScene b = muted.build();
  // The scenes differ in the muted flag alone, so equal counts and the same label mean that no
  // extra mark is painted for it.
  ASSERT_EQ(a.items.size(), b.items.size());
  EXPECT_EQ(all<Fill>(a).size(), all<Fill>(b).size());
  EXPECT_EQ(a.row_labels[0].text, b.row_labels[0].text);
}

TEST(TracksAreaScene, ClipsOutsideTheTimelineAreSkippedAndLabelsKeepInside) {
  Scene s({{clip(5, 0, 10000), clip(6, 200000, 10000), clip(7, 10000, 30000)}});
  // Clip 5 ends at frame 10000, before the view starts, and clip 6 begins at x = 2082, past the
  // right edge at 1232.
  s.frame.view_start = 15000;
  const TracksScene scene = s.build();
  // Only clip 7 (x from 182 to 482) is laid out; its label starts inside the timeline.
  ASSERT_EQ(scene.row_labels.size(), 1u);
  // The clip's own left edge is at 182, so the label is placed from the timeline's edge instead:
  // 232 + 8. The width leaves 8 px free on both sides.
  EXPECT_FLOAT_EQ(scene.row_labels[0].left, 240);
  EXPECT_FLOAT_EQ(scene.row_labels[0].max_width, 482 - 232 - 16);
}

TEST(TracksAreaScene, TheTakeGrowsToThePlayPositionWithItsLevels) {
  Scene s;
  // The take belongs to track 1 and starts at frame 4800, which is x = 232 + 48 = 280.
  s.frame.take = TakeInView{1, 4800, {}};
  s.frame.play_position = 0;
  TracksScene scene = s.build();
  // Not past its start yet: a 2-px box.
  EXPECT_TRUE(has_fill(scene, rect(280, 52, 2, 84)));
  ASSERT_EQ(scene.row_labels.size(), 1u);
  EXPECT_EQ(scene.row_labels[0].text, "Recording");
  EXPECT_TRUE(all<Polygon>(scene).empty());
  s.frame.play_position = 4800 + 400;
  // The position is now 400 frames past the start, so the take is 4 px wide and has one level per
  // pixel. A NaN let through would spoil the outline's coordinates.
  s.frame.take->levels = {0.0f, 1.0f, NAN, 0.001f};
  scene = s.build();
  const auto outline = all<Polygon>(scene);
  // The outline runs along the top from left to right, to a tip on the centre line at 101, and
  // back along the bottom: 4 + 1 + 4 points. Half the height is 31 px, and silence keeps 2 % of
  // that, 0.62, so a thin line stays visible.
  ASSERT_EQ(outline.size(), 1u);
  // Four columns over 4 px: silent (0.62), full (31), a NaN counts as 0, -60 dB (0.62).
  const std::vector<ui::Point> expected{{280, 101 - 0.62f}, {281, 70},        {282, 101 - 0.62f}, {283, 101 - 0.62f},
                                        {284, 101},         {283, 101 + 0.62f}, {282, 101 + 0.62f}, {281, 132},
                                        {280, 101 + 0.62f}};
  ASSERT_EQ(outline[0].points.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_NEAR(outline[0].points[i].x, expected[i].x, 1e-4) << i;
    EXPECT_NEAR(outline[0].points[i].y, expected[i].y, 1e-4) << i;
  }
  // Another track's take is not drawn here.
  s.frame.take->track_id = 9;
  EXPECT_TRUE(all<Polygon>(s.build()).empty());
}

TEST(TracksAreaScene, TheSelectedTrackTintsOnlyItsClipRow) {
  Scene s(Tracks{{}, {}});
  s.frame.selected_track = 2;
  // Open lanes are looked up by track id, here 2, the second row.
  s.frame.open_lanes[2] = document::AutomationLane::volume();
  const TracksScene scene = s.build();
  const ui::Hsla tint = colours().primary_soft.with_alpha(0.8f * 0.35f);
  const auto fills = all<Fill>(scene);
  // The second row starts at 44 + 100 = 144 and its lane 100 px lower, 56 px high. The lane keeps
  // its own background although its track is selected.
  const auto row = std::ranges::find_if(fills, [](const Fill& f) { return f.bounds == rect(232, 144, 1000, 100); });
  ASSERT_NE(row, fills.end());
  EXPECT_EQ(row->colour, tint);
  const auto lane = std::ranges::find_if(fills, [](const Fill& f) { return f.bounds == rect(232, 244, 1000, 56); });
  ASSERT_NE(lane, fills.end());
  EXPECT_EQ(lane->colour, colours().lane_background);
  // The first track is not selected and keeps the plain canvas colour.
  EXPECT_EQ(std::get<Fill>(scene.items[1]).colour, colours().canvas);
}

TEST(TracksAreaScene, VolumeLanesMapTheirRange) {
  struct Row {
    float volume_db;
    float y;
  };
  // The lane spans y 144 to 200, and its curve keeps 6 px free at both ends, so -60 … 12 dB maps
  // to 194 … 150. 0 dB lies 12 / 72 of the 44 px below the top, about 157.3. Values beyond the
  // range are held at its ends.
  for (const Row& row : {Row{-60, 194}, Row{-80, 194}, Row{12, 150}, Row{20, 150}, Row{0, 150 + 44.0f * 12 / 72}}) {
    Scene s;
    s.frame.session.tracks.edit(0).strip.volume_db = row.volume_db;
    s.frame.open_lanes[1] = document::AutomationLane::volume();
    const TracksScene scene = s.build();
    const auto line = all<Stroke>(scene);
    ASSERT_EQ(line.size(), 1u);
    // Without automation points the line is flat at the track's own volume, from one edge of the
    // timeline to the other.
    EXPECT_EQ(line[0].points.size(), 2u);
    EXPECT_NEAR(line[0].points[0].y, row.y, 1e-4) << row.volume_db;
    EXPECT_FLOAT_EQ(line[0].points[1].x, 1232);
    EXPECT_FLOAT_EQ(line[0].width, 2);
    const auto label = std::ranges::find(scene.row_labels, RowLabel::Kind::Lane, &RowLabel::kind);
    ASSERT_NE(label, scene.row_labels.end());
    EXPECT_EQ(label->text, "Volume over time");
    EXPECT_FLOAT_EQ(label->left, 240);
    EXPECT_FLOAT_EQ(label->top, 148);
  }
}

TEST(TracksAreaScene, APanPointDrawsALineAcrossAndADot) {
  Scene s;
  session::Track& track = s.frame.session.tracks.edit(0);
  track.strip.pan_automation.points = {{48000, 0.5f, session::AutoCurve::Hold}, {96000, -1.0f, session::AutoCurve::Linear}};
  s.frame.open_lanes[1] = document::AutomationLane::pan();
  const TracksScene scene = s.build();
  const auto line = all<Stroke>(scene);
  ASSERT_EQ(line.size(), 1u);
  // Straight segments, whatever the curve, from the left edge to the right one.
  EXPECT_EQ(line[0].points, (std::vector<ui::Point>{{232, 161}, {712, 161}, {1192, 194}, {1232, 194}}));
  // Each dot is an 8 px square centred on its point.
  EXPECT_TRUE(has_fill(scene, rect(708, 157, 8, 8)));
  EXPECT_TRUE(has_fill(scene, rect(1188, 190, 8, 8)));
}

TEST(TracksAreaScene, AnEffectLaneWithoutItsInsertIsFlatAndUnnamed) {
  Scene s;
  // The lane names a compressor, but the track has no inserts, so there is neither a value nor a
  // name to show.
  s.frame.open_lanes[1] = {document::LaneKind::EffectParameter, dsp::RackEffectId::Compressor, 0, 0};
  const TracksScene scene = s.build();
  const auto line = all<Stroke>(scene);
  ASSERT_EQ(line.size(), 1u);
  EXPECT_FLOAT_EQ(line[0].points[0].y, 194);  // y(0) in 0 … 1
  const auto label = std::ranges::find(scene.row_labels, RowLabel::Kind::Lane, &RowLabel::kind);
  ASSERT_NE(label, scene.row_labels.end());
  EXPECT_EQ(label->text, "");
}

TEST(TracksAreaScene, RulerStepsTicksAndLabels) {
  struct Row {
    double frames_per_px;
    double view_start;
    std::size_t first_label_tick;  // index of the first labelled tick among the ticks
  };
  Scene s;
  // 10 frames per pixel: 0.05 s apart (240 px); a tick at x = 232 has its label.
  s.frame.frames_per_px = 10;
  TracksScene scene = s.build();
  ASSERT_FALSE(scene.ruler_labels.empty());
  // A label starts 4 px to the right of its tick. Steps of 0.05 s also need two decimals in the
  // text.
  EXPECT_FLOAT_EQ(scene.ruler_labels[0].left, 236);
  EXPECT_EQ(scene.ruler_labels[0].text, "0:00.00");
  EXPECT_EQ(scene.ruler_labels[1].text, "0:00.05");
  EXPECT_TRUE(has_fill(scene, rect(232, 36, 1, 8)));
  // One frame later the first tick lies at 231.9: its mark but no label.
  s.frame.view_start = 10;
  scene = s.build();
  EXPECT_TRUE(has_fill(scene, rect(231, 36, 1, 8)));
  // A view start of 10 moves everything 1 px to the left. The tick at 231 is now outside the
  // timeline and loses its label, so the first label belongs to the next tick, 240 px on.
  EXPECT_FLOAT_EQ(scene.ruler_labels[0].left, 231 + 240 + 4);
  // Ticks under the header are drawn from 172 px on.
  s.frame.view_start = 600;
  scene = s.build();
  // 600 frames are 60 px, which puts the tick for frame 0 at 172, the last place it is drawn. One
  // pixel further, at 171, it is gone.
  EXPECT_TRUE(has_fill(scene, rect(172, 36, 1, 8)));
  s.frame.view_start = 610;
  EXPECT_FALSE(has_fill(s.build(), rect(171, 36, 1, 8)));
}

TEST(TracksAreaScene, MarkersAndThePlayheadShowFromTheTimelinesLeftEdgeToBeforeItsRight) {
  struct Row {
    std::uint64_t frame;
    bool shown;
  };
  // At 100 frames per pixel x = 232 is frame 0 and x = 1232 (the width) frame 100000.
  for (const Row& row : {Row{0, true}, Row{99999, true}, Row{100000, false}}) {
    Scene s;
    s.frame.session.markers.push_back({"A marker", row.frame, 0, ""});
    s.frame.play_position = row.frame;
    const TracksScene scene = s.build();
    EXPECT_EQ(scene.flags.size(), row.shown ? 1u : 0u) << row.frame;
    EXPECT_EQ(scene.tag.has_value(), row.shown) << row.frame;
  }
  Scene s;
  s.frame.session.markers.push_back({"A marker", 0, 0, ""});
  const TracksScene scene = s.build();
  const auto fills = all<Fill>(scene);
  const auto orange = std::ranges::find_if(fills, [](const Fill& f) { return f.bounds == rect(232, 44, 1, 456); });
  ASSERT_NE(orange, fills.end());
  EXPECT_EQ(orange->colour, kSessionMarkerOrange);
}

TEST(TracksAreaScene, TheTagCountsTenthsUpToHours) {
  struct Row {
    std::uint64_t frame;
    std::string text;
  };
  // Tenths are cut, not rounded: 3599.95 s must read 59:59.9 and not jump to the hour. 3727 s is 1
  // h 2 min 7 s, and 19200 frames add 0.4 s.
  for (const Row& row : {Row{0, "0:00.0"}, Row{static_cast<std::uint64_t>(3599.95 * kRate), "59:59.9"},
                         Row{3600ull * kRate, "1:00:00.0"}, Row{3727ull * kRate + 19200, "1:02:07.4"}}) {
    Scene s;
    // The view starts at the play position, since an hour into the session the playhead would
    // otherwise lie far to the right and have no tag.
    s.frame.view_start = static_cast<double>(row.frame);
    s.frame.play_position = row.frame;
    const TracksScene scene = s.build();
    ASSERT_TRUE(scene.tag) << row.text;
    EXPECT_EQ(scene.tag->text, row.text);
  }
}

TEST(TracksAreaScene, TheHintFollowsTheLastRowAndTheClips) {
  struct Row {
    std::vector<std::vector<session::Clip>> tracks;
    float scroll;
    std::optional<float> top;
    bool session_empty;
  };
  // The hint's top is 44 + 100 per track + 10 - scroll, so two tracks give 254. Five give 554,
  // below the 500 px area, and no hint, until a scroll of 100 brings it to 454. A session counts
  // as empty while it has no clips, however many tracks it has.
  const Row rows[] = {
      {{}, 0, 54, true},
      {{{}, {}}, 0, 254, true},
      {{{}, {clip(5, 0, 100)}}, 0, 254, false},
      {{{}, {}, {}, {}, {}}, 0, std::nullopt, true},
      {{{}, {}, {}, {}, {}}, 100, 454, true},
  };
  for (const Row& row : rows) {
    Scene s(row.tracks);
    s.frame.track_scroll = row.scroll;
    const TracksScene scene = s.build();
    ASSERT_EQ(scene.hint.has_value(), row.top.has_value()) << row.tracks.size();
    // The rows without an expected top have no hint to look into.
    if (!row.top) continue;
    EXPECT_FLOAT_EQ(scene.hint->top, *row.top);
    EXPECT_EQ(scene.hint->session_empty, row.session_empty);
  }
}

TEST(TracksAreaScene, OnlyRowsInTheAreaAreLaidOut) {
  Scene s({{clip(1, 0, 100)}, {clip(2, 0, 100)}, {clip(3, 0, 100)}, {clip(4, 0, 100)}, {clip(5, 0, 100)}});
  s.frame.height = 244;
  // The area ends at 244, so the row at 194 still shows in part and the one at 294 does not. Each
  // row has one clip, which makes the labels a count of the rows laid out.
  s.frame.track_scroll = 50;
  // Rows at -6, 94, 194, 294, 394: the first three are laid out.
  EXPECT_EQ(s.build().row_labels.size(), 3u);
  s.frame.buffers[1] = ten_seconds();
  // The three clips in view all use medium 1, and it is listed once.
  EXPECT_EQ(media_in_view(s.frame), std::vector<std::uint64_t>{1});
}

}  // namespace
}  // namespace sound_app::editor
