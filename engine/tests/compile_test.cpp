// Compiling a session into a mix graph: errors, routing, clip times, latency,
// limits, automation and the strips' starting mute gains.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/compiled_points.h"
#include "engine/mix_graph.h"
#include "engine/tests/session_builder.h"
#include "session/effect_kinds.h"

namespace sound_app::engine {
namespace {

using testing::constant;
using testing::SessionBuilder;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

session::Insert limiter_insert(bool enabled = true) {
  return {session::Effect(session::Limiter{}), enabled, {}};
}

// Two tracks and two buses: track 0 to bus 0, bus 0 to bus 1, bus 1 to the master.
SessionBuilder two_by_two() {
  SessionBuilder builder;
  builder.add_track();
  builder.add_track(2);
  const std::uint64_t first = builder.add_bus();
  const std::uint64_t second = builder.add_bus();
  builder.track(0).output = session::Output::to_bus(first);
  builder.track(1).sends.push_back({.bus = second, .level_db = -6.0f, .pre_fader = true});
  builder.bus(0).output = session::Output::to_bus(second);
  return builder;
}

TEST(Compile, RoutesTracksAndBusesAndCountsMeters) {
  SessionBuilder builder = two_by_two();
  const MixGraph graph = builder.compile();

  ASSERT_EQ(graph.tracks.size(), 2u);
  EXPECT_EQ(graph.tracks[0].output, OutputIndex{0});
  EXPECT_EQ(graph.tracks[1].output, std::nullopt);
  ASSERT_EQ(graph.tracks[1].sends.size(), 1u);
  EXPECT_EQ(graph.tracks[1].sends[0].bus, 1u);
  EXPECT_TRUE(graph.tracks[1].sends[0].pre_fader);
  EXPECT_EQ(graph.buses[0].output, OutputIndex{1});
  EXPECT_EQ(graph.buses[1].output, std::nullopt);
  EXPECT_EQ(graph.bus_order, (std::vector<std::size_t>{0, 1}));
  EXPECT_EQ(graph.meters->peaks.size(), 5u);
  EXPECT_EQ(graph.meters->rms.size(), 5u);
  EXPECT_EQ(graph.tracks[0].channel_buffers.size(), 1u);
  EXPECT_EQ(graph.tracks[1].channel_buffers.size(), 2u);
  EXPECT_EQ(graph.master_input[0].size(), 1024u);

  const std::vector<StripRef> refs = strip_refs(graph.tracks, builder.session.buses);
  const std::vector<StripRef> expected{{0, builder.session.tracks[0].id},
                                       {0, builder.session.tracks[1].id},
                                       {1, builder.session.buses[0].id},
                                       {1, builder.session.buses[1].id},
                                       {2, std::nullopt}};
  EXPECT_EQ(refs, expected);
}

TEST(Compile, PassesRefusalsOnUnchanged) {
  SessionBuilder missing_bus = two_by_two();
  missing_bus.track(0).sends.push_back({.bus = 999});
  const auto validation = missing_bus.session.validate(session::SessionLimits{});
  ASSERT_FALSE(validation);
  const auto refused = MixGraph::compile(missing_bus.session, missing_bus.cache, 48000, 1024);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error(), validation.error());

  SessionBuilder loop = two_by_two();
  loop.bus(1).sends.push_back({.bus = loop.session.buses[0].id});
  const auto looped = MixGraph::compile(loop.session, loop.cache, 48000, 1024);
  ASSERT_FALSE(looped);
  EXPECT_EQ(looped.error().kind(), base::AudioError::Kind::Damaged);
  EXPECT_EQ(looped.error().message(), "damaged audio data: buses feed each other in a loop");
}

TEST(Compile, HoldsStripsToTheStandardLimits) {
  struct Row {
    std::size_t inserts;
    std::size_t sends;
    bool compiles;
  };
  const Row rows[] = {{32, 0, true}, {0, 16, true}, {33, 0, false}, {0, 17, false}};
  for (const Row& row : rows) {
    SessionBuilder builder;
    builder.add_track();
    const std::uint64_t bus = builder.add_bus();
    builder.track(0).inserts.assign(row.inserts, {session::Effect(session::Gain{}), true, {}});
    builder.track(0).sends.assign(row.sends, {.bus = bus});
    const auto graph = MixGraph::compile(builder.session, builder.cache, 48000, 256);
    EXPECT_EQ(graph.has_value(), row.compiles) << row.inserts << " inserts, " << row.sends << " sends";
    if (graph) {
      EXPECT_EQ(graph->tracks[0].inserts.size(), row.inserts);
      EXPECT_EQ(graph->tracks[0].sends.size(), row.sends);
    } else {
      EXPECT_EQ(graph.error().kind(), base::AudioError::Kind::OverLimit);
    }
  }
}

TEST(Compile, CarriesClipTimesToTheTargetRate) {
  SessionBuilder builder(44100);
  const std::uint64_t media = builder.add_media({constant(200000, 0.5f)}, 44100);
  builder.add_track();
  session::Clip& clip = builder.add_clip(0, media, 44100, 44100);
  clip.offset = 1000;
  clip.gain_db = -6.0f;
  clip.fade_in = {100, session::FadeShape::SCurve};
  clip.fade_out = {441, session::FadeShape::Exponential};

  const MixGraph graph = builder.compile(48000);
  ASSERT_EQ(graph.tracks[0].clips.size(), 1u);
  const CompiledClip& compiled = graph.tracks[0].clips[0];
  EXPECT_EQ(compiled.start, 48000u);
  EXPECT_EQ(compiled.length, 48000u);
  EXPECT_EQ(compiled.fade_in_length, 108u);
  EXPECT_EQ(compiled.fade_out_length, 480u);
  EXPECT_EQ(compiled.fade_in_shape, session::FadeShape::SCurve);
  EXPECT_EQ(compiled.fade_out_shape, session::FadeShape::Exponential);
  EXPECT_EQ(compiled.offset, 1088u);  // 1000 × 48000 / 44100 = 1088.4
  EXPECT_NEAR(compiled.gain, 0.501187f, 1e-6f);
  EXPECT_EQ(compiled.source->sample_rate, 48000u);
  EXPECT_EQ(graph.length, 96000u);
  EXPECT_EQ(graph.tracks[0].longest_clip, 48000u);
}

TEST(Compile, LeavesSilentClipsOutAndSortsTheRest) {
  SessionBuilder builder;
  const std::uint64_t media = builder.add_media({constant(1000, 1.0f)}, 48000);
  builder.add_track();
  builder.add_clip(0, media, 5000, 100);
  builder.add_clip(0, media, 100, 100);
  builder.add_clip(0, media, 9000, 0);
  builder.add_clip(0, media, 7000, 50).muted = true;
  builder.add_clip(0, media, 2000, 300).gain_db = -144.0f;
  // Media the session knows but that is not decoded.
  session::MediaRef undecoded;
  undecoded.id = 77;
  builder.session.media.push_back(undecoded);
  builder.add_clip(0, 77, 20000, 100);

  const MixGraph graph = builder.compile();
  const std::vector<CompiledClip>& clips = graph.tracks[0].clips;
  ASSERT_EQ(clips.size(), 3u);
  EXPECT_EQ(clips[0].start, 100u);
  EXPECT_EQ(clips[1].start, 2000u);
  EXPECT_EQ(clips[1].gain, 0.0f);
  EXPECT_EQ(clips[2].start, 5000u);
  EXPECT_EQ(graph.tracks[0].longest_clip, 300u);
  // Muted and undecoded clips still count for the length.
  EXPECT_EQ(graph.length, 20100u);
}

TEST(Compile, AnEmptySessionHasNoLength) {
  SessionBuilder builder;
  const MixGraph graph = builder.compile();
  EXPECT_EQ(graph.length, 0u);
  EXPECT_EQ(graph.latency, 0u);
  EXPECT_EQ(graph.meters->peaks.size(), 1u);
  EXPECT_EQ(strip_refs(graph.tracks, builder.session.buses),
            (std::vector<StripRef>{{2, std::nullopt}}));
}

TEST(Compile, CompensatesTrackLatencyWithDelayRings) {
  SessionBuilder builder;
  builder.add_track(2);
  builder.add_track();
  builder.add_track();
  builder.track(0).inserts = {limiter_insert(), limiter_insert()};
  builder.track(1).inserts = {limiter_insert(false)};
  builder.track(2).inserts = {limiter_insert()};
  // Bus and master inserts are not compensated.
  builder.session.master_inserts = {limiter_insert()};

  const MixGraph graph = builder.compile();
  const std::uint64_t one = graph.tracks[2].inserts[0].processor->latency();
  ASSERT_GT(one, 0u);
  EXPECT_EQ(graph.latency, 2 * one);
  EXPECT_TRUE(graph.tracks[0].delay_rings.empty());
  ASSERT_EQ(graph.tracks[1].delay_rings.size(), 1u);
  EXPECT_EQ(graph.tracks[1].delay_rings[0].size(), 2 * one);
  ASSERT_EQ(graph.tracks[2].delay_rings.size(), 1u);
  EXPECT_EQ(graph.tracks[2].delay_rings[0].size(), one);
}

TEST(CompilePoints, DropsNonFinitePointsAndSortsTheRest) {
  session::Automation lane;
  lane.points = {{44100, -6.0f, session::AutoCurve::Hold},
                 {0, kNaN, session::AutoCurve::Linear},
                 {100, 3.0f, session::AutoCurve::Smooth},
                 {5, std::numeric_limits<float>::infinity(), session::AutoCurve::Linear},
                 {44100, -12.0f, session::AutoCurve::Linear}};
  const CompiledPoints expected{{108, 3.0f, session::AutoCurve::Smooth},
                                {48000, -6.0f, session::AutoCurve::Hold},
                                {48000, -12.0f, session::AutoCurve::Linear}};
  EXPECT_EQ(compile_points(lane, 44100, 48000), expected);
}

TEST(Compile, SortsStripAndInsertLanes) {
  SessionBuilder builder(44100);
  builder.add_track();
  builder.track(0).strip.volume_automation.points = {{44100, -6.0f, session::AutoCurve::Hold},
                                                     {100, 3.0f, session::AutoCurve::Smooth}};
  session::Insert insert{session::Effect(session::Compressor{}), true, {}};
  insert.automation[3].points = {{10, 100.0f, session::AutoCurve::Linear}};
  insert.automation[1].points = {{20, 2.0f, session::AutoCurve::Linear},
                                 {5, 4.0f, session::AutoCurve::Hold}};
  builder.track(0).inserts = {insert};

  const MixGraph graph = builder.compile(48000);
  EXPECT_EQ(graph.tracks[0].strip.volume_automation,
            (CompiledPoints{{108, 3.0f, session::AutoCurve::Smooth},
                            {48000, -6.0f, session::AutoCurve::Hold}}));
  const std::vector<ParamLane>& lanes = graph.tracks[0].inserts[0].lanes;
  ASSERT_EQ(lanes.size(), 2u);
  EXPECT_EQ(lanes[0].param, 1u);
  EXPECT_EQ(lanes[0].points, (CompiledPoints{{5, 4.0f, session::AutoCurve::Hold},
                                             {21, 2.0f, session::AutoCurve::Linear}}));
  EXPECT_EQ(lanes[1].param, 3u);
}

TEST(Compile, StartsSilencedTracksAtZeroMuteGain) {
  SessionBuilder builder;
  for (int i = 0; i < 4; ++i) builder.add_track();
  builder.track(0).strip.solo = true;
  builder.track(2).strip.mute = true;
  builder.track(3).strip = {.mute = true, .solo = true};
  builder.add_bus();
  builder.bus(0).strip.mute = true;
  builder.session.master.mute = true;

  const MixGraph graph = builder.compile();
  EXPECT_TRUE(graph.any_solo);
  EXPECT_EQ(graph.tracks[0].strip.mute_gain, 1.0f);
  EXPECT_EQ(graph.tracks[1].strip.mute_gain, 0.0f);  // silenced by the other's solo
  EXPECT_EQ(graph.tracks[2].strip.mute_gain, 0.0f);
  EXPECT_EQ(graph.tracks[3].strip.mute_gain, 0.0f);
  EXPECT_EQ(graph.buses[0].strip.mute_gain, 0.0f);
  EXPECT_EQ(graph.master.mute_gain, 0.0f);
}

TEST(Compile, DucksByTheAmount) {
  struct Row {
    float amount_db;
    float gain;
  };
  const Row rows[] = {{0.0f, 1.0f}, {6.0f, 0.501187f}, {20.0f, 0.1f}, {60.0f, 0.001f}};
  for (const Row& row : rows) {
    SessionBuilder builder;
    builder.add_track();
    builder.track(0).ducking = session::Ducking{row.amount_db};
    const MixGraph graph = builder.compile();
    EXPECT_TRUE(graph.tracks[0].ducking);
    EXPECT_NEAR(graph.tracks[0].duck_gain, row.gain, 1e-6f) << row.amount_db;
  }
}

TEST(Compile, DuckingSwitchedOffKeepsTheTrackAtFullLevel) {
  SessionBuilder builder;
  builder.add_track();
  builder.track(0).ducking = session::Ducking{20.0f, false};
  EXPECT_FALSE(builder.compile().tracks[0].ducking);
}

TEST(Compile, SessionGraphsUseBlocksOf1024) {
  SessionBuilder builder;
  const std::uint64_t media = builder.add_media({constant(4800, 0.25f)}, 48000);
  builder.add_track();
  builder.add_clip(0, media, 0, 4800);
  audio::MediaCache cache;
  cache.insert(media, builder.cache.decoded.at(media));

  const auto graph = compile_session_graph(builder.session, cache, 48000);
  ASSERT_TRUE(graph) << graph.error().message();
  EXPECT_EQ(graph->max_block, 1024u);
  EXPECT_EQ(graph->sample_rate, 48000u);
  EXPECT_EQ(graph->tracks[0].clips[0].source.get(), builder.cache.decoded.at(media).get());
  EXPECT_EQ(cache.lock()->prepared.size(), 0u);  // the lock is free again
}

}  // namespace
}  // namespace sound_app::engine
