// Mixing blocks: solo and mute gates, sends and buses, insert automation,
// latency compensation, ducking and reset.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include "engine/tests/session_builder.h"
#include "engine/tests/spy_processor.h"
#include "session/effect_kinds.h"

namespace sound_app::engine {
namespace {

using session::PanLaw;
using testing::constant;
using testing::mix;
using testing::SessionBuilder;
using testing::SpyLog;
using testing::SpyProcessor;

// A mono track of constant `level`, balanced so that it reaches both sides unchanged.
std::size_t add_level_track(SessionBuilder& builder, float level, std::uint64_t frames = 4096,
                            session::TrackKind kind = session::TrackKind::Other) {
  const std::uint64_t media = builder.add_media({constant(frames, level)}, 48000);
  const std::size_t track = builder.add_track(1, kind);
  builder.track(track).strip.pan_law = PanLaw::Balance;
  builder.add_clip(track, media, 0, frames);
  return track;
}

// An enabled gain with default settings and no automation. The tests mostly use it as a slot whose
// processor they replace on the compiled graph with a spy or a delay.
session::Insert gain_insert() { return {session::Effect(session::Gain{}), true, {}}; }

// The soloed track reaches the master directly at 1.0 and again through the bus at 1.0, which
// makes 2.0. A leak from the others would show as an extra 0.5 or 0.25. Sample 0 is checked too,
// so the gates must start closed and not fade down.
TEST(MixBlock, SoloSilencesTheOthersFromTheFirstSample) {
  SessionBuilder builder;
  const std::uint64_t bus = builder.add_bus();
  const std::size_t soloed = add_level_track(builder, 1.0f);
  const std::size_t other = add_level_track(builder, 0.5f);
  const std::size_t muted_solo = add_level_track(builder, 0.25f);
  builder.track(soloed).strip.solo = true;
  builder.track(soloed).sends = {{.bus = bus}};
  builder.track(other).sends = {{.bus = bus, .pre_fader = true}};
  builder.track(muted_solo).strip.solo = true;
  // Solo and mute together: mute must win.
  builder.track(muted_solo).strip.mute = true;
  builder.bus(0).strip.pan_law = PanLaw::Balance;

  MixGraph graph = builder.compile();
  const auto out = mix(graph, 0, 2048);
  // The soloed track, and the bus it feeds: nothing of the other two, not even
  // the unsoloed track's pre-fader send.
  for (const std::size_t i : {0u, 1u, 1023u, 1024u, 2047u}) {
    EXPECT_EQ(out[0][i], 2.0f) << i;
    EXPECT_EQ(out[1][i], 2.0f) << i;
  }
  EXPECT_EQ(graph.meters->take_peak(other, 0), 0.0f);
  EXPECT_EQ(graph.meters->take_peak(muted_solo, 0), 0.0f);
  // Meters count the tracks first and then the buses, so with three tracks the first bus is number
  // 3.
  EXPECT_EQ(graph.meters->take_peak(3, 0), 1.0f);  // the bus
}

// Each row sends a track of 1.0 to one bus and reads the bus peak. A pre-fader send ignores a
// fader at −144 dB while a post-fader one goes silent with it, and −6.0206 dB is a factor of
// 10^(−6.0206/20), or 0.5.
TEST(MixBlock, SendsFollowTheirLevelAndFader) {
  struct Row {
    float level_db;
    bool pre_fader;
    float fader_db;
    float bus_peak;
  };
  const Row rows[] = {
      {0.0f, false, 0.0f, 1.0f},      {-144.0f, false, 0.0f, 0.0f}, {-200.0f, true, 0.0f, 0.0f},
      {0.0f, true, -144.0f, 1.0f},    {0.0f, false, -144.0f, 0.0f},
      {-6.0206f, false, 0.0f, 0.5f},
  };
  for (const Row& row : rows) {
    SessionBuilder builder;
    builder.add_bus();
    const std::size_t track = add_level_track(builder, 1.0f);
    builder.track(track).strip.volume_db = row.fader_db;
    MixGraph graph = builder.compile();
    // Set on the graph: a level below −144 dB does not pass session validation.
    graph.tracks[0].sends = {{{}, 0, row.level_db, row.pre_fader}};
    mix(graph, 0, 512);
    EXPECT_NEAR(graph.meters->take_peak(1, 0), row.bus_peak, 1e-5f)
        << row.level_db << (row.pre_fader ? " pre " : " post ") << row.fader_db;
  }
}

// The signal goes from the track to the first bus, which halves it, then to the second bus and the
// master. It arrives within the same block only if the first bus is mixed before the second.
TEST(MixBlock, RoutesBusesInOrderAndSelfRoutedOnesToTheMaster) {
  SessionBuilder builder;
  const std::uint64_t first = builder.add_bus();
  const std::uint64_t second = builder.add_bus();
  builder.bus(0).output = session::Output::to_bus(second);
  builder.bus(0).strip.volume_db = -6.0206f;
  builder.bus(1).sends = {};
  const std::size_t track = add_level_track(builder, 1.0f);
  builder.track(track).output = session::Output::to_bus(first);

  MixGraph graph = builder.compile();
  EXPECT_NEAR(mix(graph, 0, 256)[0][100], 0.5f, 1e-5f);
  EXPECT_NEAR(graph.meters->take_peak(2, 0), 0.5f, 1e-5f);  // the second bus heard it

  // Compiled outputs are positions as well, so 0 on bus 0 means itself.
  graph.buses[0].output = 0;  // routed to itself: straight to the master
  EXPECT_NEAR(mix(graph, 256, 256)[0][100], 0.5f, 1e-5f);
  // The peak of 0.5 from the first mix is gone, so this reads only what the second bus heard since
  // the last take: nothing, as it is now bypassed.
  EXPECT_EQ(graph.meters->take_peak(2, 0), 0.0f);

  graph.tracks[0].sends = {{{}, 99, 0.0f, false}};  // past the bus list: skipped
  // The unchanged level shows that the bad send is dropped without disturbing the track's main
  // output.
  EXPECT_NEAR(mix(graph, 512, 256)[0][100], 0.5f, 1e-5f);
}

TEST(InsertChain, SetsAutomatedParametersEvery32Frames) {
  SessionBuilder builder;
  add_level_track(builder, 1.0f);
  session::Insert automated = gain_insert();
  // The line falls 32 dB over 1024 frames, which is 1 dB for each step of 32 frames.
  automated.automation[0].points = {{1000, 0.0f, session::AutoCurve::Linear},
                                    {2024, -32.0f, session::AutoCurve::Linear}};
  session::Insert plain = gain_insert();
  session::Insert disabled = gain_insert();
  disabled.enabled = false;
  builder.track(0).inserts = {automated, plain, disabled};
  MixGraph graph = builder.compile();
  SpyLog logs[3];
  for (std::size_t i = 0; i < 3; ++i) {
    // The spies go in after compiling, which is when the processors exist to be replaced. Each has
    // its own log, so the three slots can be told apart.
    graph.tracks[0].inserts[i].processor = std::make_unique<SpyProcessor>(logs[i]);
  }

  // Mixing starts on the first automation point, so step n begins at frame 1000 + 32n and must set
  // −n: step 5 starts at frame 1160 and sets −5.
  mix(graph, 1000, 1024);
  // The sizes are asserted because the loop below indexes both lists.
  ASSERT_EQ(logs[0].params.size(), 32u);
  ASSERT_EQ(logs[0].ranges.size(), 32u);
  for (std::size_t step = 0; step < 32; ++step) {
    EXPECT_EQ(logs[0].params[step].first, 0u);
    EXPECT_FLOAT_EQ(logs[0].params[step].second, -static_cast<float>(step));
    EXPECT_EQ(logs[0].ranges[step], std::make_pair(step * 32, step * 32 + 32));
  }
  // Without automation the block is not split: one call covers all 1024 frames. A disabled insert
  // is not called at all.
  EXPECT_EQ(logs[1].ranges, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 1024}}));
  EXPECT_TRUE(logs[1].params.empty());
  EXPECT_TRUE(logs[2].ranges.empty());

  // A short block ends its last step early.
  logs[0] = {};
  // 40 frames make one full step of 32 and a last one of 8.
  InsertSlot::run_chain(graph.tracks[0].inserts, {}, 0, 40);
  EXPECT_EQ(logs[0].ranges, (std::vector<std::pair<std::size_t, std::size_t>>{{0, 32}, {32, 40}}));
}

// Three tracks play the same impulse at frame 100, but only the first has an insert that delays
// it. If the other two are held back equally, all three add up to 3.0 at one frame: 164 for a
// latency of 64, 356 for 256.
TEST(LatencyCompensation, KeepsTracksAligned) {
  for (const std::size_t latency : {64u, 256u}) {
    SessionBuilder builder;
    std::vector<float> impulse(4096, 0.0f);
    impulse[100] = 1.0f;
    for (int t = 0; t < 3; ++t) {
      const std::uint64_t media = builder.add_media({impulse}, 48000);
      builder.add_track(t == 2 ? 2 : 1);
      builder.track(t).strip.pan_law = PanLaw::Balance;
      builder.add_clip(t, media, 0, 4096);
      builder.track(t).inserts = {gain_insert()};
    }
    MixGraph graph = builder.compile(0, 100);
    graph.tracks[0].inserts[0].processor = std::make_unique<testing::DelayProcessor>(latency, 1);
    // This has to follow the swap, because the latency to match comes from the new processor.
    graph.compensate_latency();
    ASSERT_EQ(graph.latency, latency);
    // The slowest track needs no delay of its own, while the stereo track needs one ring for each
    // channel.
    EXPECT_TRUE(graph.tracks[0].delay_rings.empty());
    EXPECT_EQ(graph.tracks[2].delay_rings.size(), 2u);

    const auto out = mix(graph, 0, 1000);
    SCOPED_TRACE(latency);
    EXPECT_EQ(out[0][100 + latency], 3.0f);
    EXPECT_EQ(out[1][100 + latency], 3.0f);
    float rest = 0.0f;
    for (std::size_t i = 0; i < out[0].size(); ++i) {
      if (i != 100 + latency) rest += std::fabs(out[0][i]);
    }
    // Any copy that was not delayed, or was delayed by the wrong amount, would leave a remainder
    // here.
    EXPECT_EQ(rest, 0.0f);
  }
}

// A dialogue key of `speech_frames` at 0.1, heard only as the ducking key (its
// bus is muted), over a music bed of 1.0 ducked by 20 dB.
std::vector<float> ducking_gate(std::uint64_t speech_frames, std::uint64_t frames) {
  SessionBuilder builder;
  const std::uint64_t hidden = builder.add_bus();
  // The bus is muted and not the track, because a muted track would not act as a key. With the
  // speech out of the mix, the output is the music alone.
  builder.bus(0).strip.mute = true;
  const std::size_t dialogue =
      add_level_track(builder, 0.1f, speech_frames, session::TrackKind::Dialogue);
  builder.track(dialogue).output = session::Output::to_bus(hidden);
  const std::size_t music = add_level_track(builder, 1.0f, frames, session::TrackKind::Music);
  builder.track(music).ducking = session::Ducking{20.0f};
  MixGraph graph = builder.compile();
  auto out = mix(graph, 0, frames);
  std::vector<float> gate(frames);
  // Ducking by 20 dB brings the bed from 1.0 down to 0.1, so the output is 1 − 0.9 × gate, solved
  // here for the gate: an output of 0.55 means a gate of 0.5.
  for (std::size_t i = 0; i < frames; ++i) gate[i] = (1.0f - out[0][i]) / 0.9f;
  return gate;
}

// Returns an index into the whole vector, not a distance from `from`, and values.size() when no
// value is low enough.
std::size_t first_at_or_below(const std::vector<float>& values, std::size_t from, float level) {
  for (std::size_t i = from; i < values.size(); ++i) {
    if (values[i] <= level) return i;
  }
  return values.size();
}

TEST(Ducking, FollowsSpeechWithItsTimeConstants) {
  constexpr double kRate = 48000.0;
  constexpr std::uint64_t kSpeech = 48000;
  // Long enough for every phase: 48000 frames of speech, about 55300 of hold and 28800 of fall end
  // near frame 132000.
  const std::vector<float> gate = ducking_gate(kSpeech, 220000);

  // Attack: about 63 % of the way after 50 ms.
  EXPECT_NEAR(gate[2400], 1.0 - std::exp(-1.0), 0.02);
  // One second is twenty attack time constants, so the gate is practically fully open.
  EXPECT_GT(gate[kSpeech - 1], 0.999f);

  // The peak holds the gate open until it has decayed below the threshold
  // (0.4 s per e-fold), then the gate falls by 1/e in 0.6 s.
  const double hold = 0.4 * kRate * std::log(0.1 / 0.0056);
  // The gate only approaches 1, so the start of the fall is taken as the first value just under
  // it.
  const std::size_t fall_start = first_at_or_below(gate, kSpeech, 0.9999f);
  EXPECT_NEAR(static_cast<double>(fall_start - kSpeech), hold, hold * 0.05);
  const float from = gate[fall_start];
  // Measured relative to the starting value, so the result is the time constant itself wherever
  // the fall begins.
  const std::size_t fallen = first_at_or_below(gate, fall_start, from * std::exp(-1.0f));
  EXPECT_NEAR(static_cast<double>(fallen - fall_start), 0.6 * kRate, 0.6 * kRate * 0.05);
}

// The speech envelope of a block whose only dialogue tracks are the ones
// `add_keys` adds, over a ducked music bed.
std::vector<float> envelope_with(const std::function<void(SessionBuilder&)>& add_keys) {
  SessionBuilder builder;
  add_keys(builder);
  // The bed is silent because only its ducking setting matters; the result is read from the
  // envelope, not from the output.
  const std::size_t music = add_level_track(builder, 0.0f, 4096, session::TrackKind::Music);
  builder.track(music).ducking = session::Ducking{20.0f};
  MixGraph graph = builder.compile();
  mix(graph, 0, 4096);
  return graph.duck_envelope;
}

TEST(Ducking, IgnoresQuietMutedNaNAndUnsoloedKeys) {
  const std::vector<float> quiet = envelope_with([](SessionBuilder& builder) {
    // 0.005 lies just under the threshold of 0.0056 used in the test above. All four tracks share
    // one session, so a single one that opened the gate would fail the check.
    add_level_track(builder, 0.005f, 4096, session::TrackKind::Dialogue);
    const std::size_t muted = add_level_track(builder, 1.0f, 4096, session::TrackKind::Dialogue);
    builder.track(muted).strip.mute = true;
    add_level_track(builder, std::numeric_limits<float>::quiet_NaN(), 4096,
                    session::TrackKind::Dialogue);
    add_level_track(builder, 1.0f, 4096, session::TrackKind::Effects);  // not speech
  });
  // A NaN that reached the envelope would fail as well, since it equals nothing. ASSERT stops at
  // the first bad sample instead of reporting thousands.
  for (const float value : quiet) ASSERT_EQ(value, 0.0f);

  const std::vector<float> unsoloed = envelope_with([](SessionBuilder& builder) {
    add_level_track(builder, 1.0f, 4096, session::TrackKind::Dialogue);
    const std::size_t soloed = add_level_track(builder, 0.0f);
    // Solo on another track silences the dialogue, and speech nobody hears must not duck the
    // music.
    builder.track(soloed).strip.solo = true;
  });
  for (const float value : unsoloed) ASSERT_EQ(value, 0.0f);

  const std::vector<float> speech = envelope_with([](SessionBuilder& builder) {
    add_level_track(builder, 0.01f, 4096, session::TrackKind::Dialogue);
  });
  // The counterpart that proves the gate can open: 0.01 is above the threshold, and 1024 frames,
  // about 21 ms of a 50 ms attack, bring it to roughly 0.35.
  EXPECT_GT(speech[1023], 0.3f);
}

TEST(Reset, ClearsProcessingStateAndKeepsMutesAndMeters) {
  SessionBuilder builder;
  const std::size_t dialogue = add_level_track(builder, 0.5f, 4096, session::TrackKind::Dialogue);
  builder.track(dialogue).inserts = {gain_insert()};
  const std::size_t music = add_level_track(builder, 0.5f, 4096, session::TrackKind::Music);
  builder.track(music).ducking = session::Ducking{10.0f};
  builder.track(music).inserts = {gain_insert()};
  builder.add_bus();
  builder.bus(0).inserts = {gain_insert()};
  builder.session.master_inserts = {gain_insert()};
  MixGraph graph = builder.compile();
  SpyLog log;
  graph.tracks[dialogue].inserts[0].processor = std::make_unique<testing::DelayProcessor>(32, 1);
  // The dialogue's 32 frames of latency give the music track a delay ring, which the reset must
  // empty.
  graph.compensate_latency();
  graph.tracks[music].inserts[0].processor = std::make_unique<SpyProcessor>(log);
  graph.buses[0].inserts[0].processor = std::make_unique<SpyProcessor>(log);
  graph.master_inserts[0].processor = std::make_unique<SpyProcessor>(log);
  graph.tracks[music].strip.mute = true;

  mix(graph, 0, 1024);
  // These preconditions matter: if the gate, the ring or the meter were still zero, the checks
  // after the reset would pass without proving anything. The ring fills although the track is
  // muted.
  ASSERT_GT(graph.duck_gate, 0.0f);
  ASSERT_NE(graph.tracks[music].delay_rings[0][5], 0.0f);
  // With two tracks and one bus, the master is meter 3. The peak is loaded and not taken, so that
  // it is still there to compare after the reset.
  const float master_peak = graph.meters->peaks[3][0].load();
  ASSERT_GT(master_peak, 0.0f);
  graph.reset();
  // The three spies share one log: the music insert, the bus insert and the master insert are each
  // reset once.
  EXPECT_EQ(log.resets, 3u);
  EXPECT_EQ(graph.duck_peak, 0.0f);
  EXPECT_EQ(graph.duck_gate, 0.0f);
  for (const float sample : graph.tracks[music].delay_rings[0]) ASSERT_EQ(sample, 0.0f);
  // The mute gate must stay closed, or the muted track would be heard for a moment after a reset.
  EXPECT_EQ(graph.tracks[music].strip.mute_gain, 0.0f);
  EXPECT_EQ(graph.meters->peaks[3][0].load(), master_peak);
}

}  // namespace
}  // namespace sound_app::engine
