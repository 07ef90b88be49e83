// Proves that mixing, insert chains, reset and the offline render loop never
// allocate: the allocator is counted while a guard is raised around exactly
// those calls, on a graph that uses every feature and with each effect kind as
// an automated insert.

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "base/testing/call_counter.h"
#include "dsp/tests/signals.h"
#include "engine/render.h"
#include "engine/tests/session_builder.h"
#include "session/effect_kinds.h"

namespace sound_app::engine {
namespace {

namespace realtime = base::testing::realtime;
using realtime::ForbiddenCallGuard;
using session::AutoCurve;
using session::Effect;
using session::EffectKind;
using testing::SessionBuilder;

// Every parameter of the effect swept from its lowest to its highest value.
session::Insert automated_insert(const Effect& effect, std::uint64_t across) {
  session::Insert insert{effect, true, {}};
  // Covers each parameter index of the kind, so that mixing has to evaluate automation and update
  // the processor for all of them.
  for (std::uint32_t i = 0; i < Effect::param_count(effect.kind()); ++i) {
    // The result is dereferenced unchecked, which relies on every index below param_count having a
    // range.
    const auto range = Effect::param_range(effect.kind(), i);
    // With across = 48000 the value is at its minimum at frame 0, its maximum at 24000 and back at
    // the minimum at 48000, passing through a linear and a smooth segment and ending on a hold.
    insert.automation[i].points = {{0, range->min, AutoCurve::Linear},
                                   {across / 2, range->max, AutoCurve::Smooth},
                                   {across, range->min, AutoCurve::Hold}};
  }
  return insert;
}

session::Automation sweep(float from, float to, std::uint64_t across) {
  return {{{0, from, AutoCurve::Linear}, {across, to, AutoCurve::Smooth}}};
}

constexpr std::uint64_t kFrames = 48000;

// Two stereo media (one at 44.1 kHz), a dialogue and a music track with clips,
// fades, stretch, pitch, automation, sends, ducking and inserts, two buses and
// master inserts.
SessionBuilder every_feature() {
  SessionBuilder builder;
  const std::uint64_t voice = builder.add_media(
      {dsp::testing::white_noise(0.3, kFrames), dsp::testing::white_noise(0.3, kFrames, 7)},
      48000);
  // At 44.1 kHz in a 48 kHz graph this media has to be resampled, which happens while compiling,
  // before a guard is raised.
  const std::uint64_t music = builder.add_media(
      {dsp::testing::sine(220.0, 0.4, 44100, 44100), dsp::testing::sine(330.0, 0.4, 44100, 44100)},
      44100);
  const std::uint64_t reverb = builder.add_bus();
  const std::uint64_t group = builder.add_bus();
  builder.bus(0).inserts = {{Effect::with_defaults(EffectKind::Reverb), true, {}}};
  // Chains the buses: the reverb bus plays into the group bus, so mixing has to handle a bus that
  // feeds another.
  builder.bus(0).output = session::Output::to_bus(group);
  builder.bus(1).sends = {};
  builder.bus(1).strip.volume_automation = sweep(-6.0f, 0.0f, kFrames);

  const std::size_t dialogue = builder.add_track(1, session::TrackKind::Dialogue);
  builder.add_clip(dialogue, voice, 0, 20000).fade_in = {3000, session::FadeShape::SCurve};
  // Starts at 18000 while the first clip runs to 20000, so for 2000 frames two clips of one track
  // are summed.
  builder.add_clip(dialogue, voice, 18000, 20000).fade_out = {4000, session::FadeShape::Linear};
  builder.track(dialogue).inserts = {automated_insert(Effect::with_defaults(EffectKind::Limiter),
                                                      kFrames)};
  builder.track(dialogue).sends = {{.bus = reverb, .level_db = -10.0f, .pre_fader = true,
                                    .automation = sweep(-20.0f, 0.0f, kFrames)}};
  builder.track(dialogue).strip.pan_automation = sweep(-1.0f, 1.0f, kFrames);

  const std::size_t bed = builder.add_track(2, session::TrackKind::Music);
  // Plays from 5000 to 45000 and overlaps the next clip, which starts at 30000. Stretch and pitch
  // are baked into its audio at compile time.
  session::Clip& stretched = builder.add_clip(bed, music, 5000, 40000);
  stretched.stretch = 1.25;
  stretched.pitch_semitones = -2.0f;
  builder.add_clip(bed, music, 30000, 30000).fade_in = {8000, session::FadeShape::EqualPower};
  builder.track(bed).ducking = session::Ducking{12.0f};
  builder.track(bed).inserts = {automated_insert(Effect::with_defaults(EffectKind::Equalizer),
                                                 kFrames),
                                {Effect::with_defaults(EffectKind::Compressor), true, {}}};
  builder.track(bed).strip.volume_automation = sweep(-12.0f, 3.0f, kFrames);
  builder.track(bed).sends = {{.bus = reverb, .level_db = -6.0f}, {.bus = group}};
  // The group bus now gets this track in three ways: as its output, through the direct send, and
  // through the reverb bus.
  builder.track(bed).output = session::Output::to_bus(group);
  builder.session.master_inserts = {{Effect::with_defaults(EffectKind::Limiter), true, {}}};
  return builder;
}

// Mixes in blocks of several lengths, with a reset in the middle, under the guard.
std::string allocations_while_mixing(MixGraph& graph) {
  // The buffers are made before the guard is raised, as their allocation belongs to the setup and
  // not to the mixing.
  std::array<std::vector<float>, 2> out{std::vector<float>(graph.max_block),
                                        std::vector<float>(graph.max_block)};
  const std::array<std::span<float>, 2> spans{out[0], out[1]};
  // Lengths from a single frame up, with odd ones among them, so that block edges fall at uneven
  // places. One round is 5973 frames and four are 23892, which runs past the 20000 frames of the
  // shorter clips and sweeps below.
  const std::uint64_t lengths[] = {1024, 7, 512, 1, 333, 4096};
  // Clears what earlier guarded code may have left, so that the description returned is about this
  // run alone.
  realtime::reset_counts();
  {
    // The inner scope lowers the guard before describe_counts builds its string, which may itself
    // allocate.
    const ForbiddenCallGuard guard;
    std::uint64_t position = 0;
    for (int round = 0; round < 4; ++round) {
      for (const std::uint64_t length : lengths) {
        graph.mix_block(position, length, spans, 0);
        position += length;
      }
      // After the second round, at position 11946, the graph has state worth clearing. The
      // position is not rewound, so mixing goes on from a reset graph in the middle of the clips.
      if (round == 1) graph.reset();
    }
    // Runs the master chain by itself over the first 64 frames. The array of pointers lives on the
    // stack, so passing it allocates nothing.
    InsertSlot::run_chain(graph.master_inserts,
                          std::array<float*, 2>{out[0].data(), out[1].data()}, 0, 64);
  }
  return realtime::describe_counts();
}

TEST(AllocationFree, MixingAGraphWithEveryFeature) {
  SessionBuilder builder = every_feature();
  MixGraph graph = builder.compile(0, 1024);
  // Makes sure that the graph has latency to deal with; without it the test would say less than
  // its name claims.
  ASSERT_GT(graph.latency, 0u);
  EXPECT_EQ(allocations_while_mixing(graph), "");
}

// Names every kind that allocated, so that a failure says which.
TEST(AllocationFree, EveryEffectKindAsAnAutomatedInsert) {
  std::vector<std::string_view> allocating;
  for (std::size_t k = 0; k < session::kEffectKindCount; ++k) {
    // Turning the index into a kind relies on the kinds being numbered from 0 without gaps, up to
    // kEffectKindCount.
    const auto kind = static_cast<EffectKind>(k);
    SessionBuilder builder;
    const std::uint64_t media = builder.add_media(
        {dsp::testing::white_noise(0.5, 20000), dsp::testing::sine(440.0, 0.5, 48000, 20000)},
        48000);
    builder.add_track(2);
    builder.add_clip(0, media, 0, 20000);
    // The sweep is as long as the clip, so every parameter crosses its whole range while there is
    // sound to process.
    builder.track(0).inserts = {automated_insert(Effect::with_defaults(kind), 20000)};
    MixGraph graph = builder.compile(0, 2048);
    if (!allocations_while_mixing(graph).empty()) allocating.push_back(Effect::tag_of(kind));
  }
  EXPECT_EQ(allocating, std::vector<std::string_view>{});
}

TEST(AllocationFree, PitchShiftAtAFixedPitch) {
  SessionBuilder builder;
  const std::uint64_t media =
      builder.add_media({dsp::testing::sine(440.0, 0.5, 48000, 20000)}, 48000);
  builder.add_track();
  builder.add_clip(0, media, 0, 20000);
  session::PitchShift shift;
  // With no automation the pitch stays at 5 semitones, unlike the test above, where it is swept
  // and keeps changing.
  shift.semitones = 5.0f;
  builder.track(0).inserts = {{Effect(shift), true, {}}};
  MixGraph graph = builder.compile(0, 2048);
  EXPECT_EQ(allocations_while_mixing(graph), "");
}

TEST(AllocationFree, TheOfflineRenderLoop) {
  SessionBuilder builder = every_feature();
  MixGraph graph = builder.compile(0, kRenderBlock);
  std::array<std::vector<float>, 2> out{std::vector<float>(kFrames), std::vector<float>(kFrames)};
  const std::array<std::span<float>, 2> spans{out[0], out[1]};
  int reports = 0;
  // Built before the guard, because wrapping a lambda may allocate. It returns true each time, so
  // the render goes on to the end.
  const RenderProgress progress = [&reports](float) {
    ++reports;
    return true;
  };
  realtime::reset_counts();
  bool finished = false;
  {
    const ForbiddenCallGuard guard;
    // The result is kept and checked after the guard is down, as a failing expectation would
    // allocate its message.
    finished = render_graph_blocks(graph, 0, spans, progress);
  }
  EXPECT_TRUE(finished);
  // The number depends on kFrames and kRenderBlock: 48000 frames make 12 blocks for block sizes
  // from 4000 to 4363. Changing either constant can change it.
  EXPECT_EQ(reports, 13);  // 12 blocks, then the end
  EXPECT_EQ(realtime::describe_counts(), "");
  // Shows that sound was rendered; a silent run could pass the allocation check without doing the
  // work.
  EXPECT_GT(dsp::testing::rms(out[0]), 0.01);
}

TEST(AllocationFree, TheCounterSeesAnAllocation) {
  realtime::reset_counts();
  {
    const ForbiddenCallGuard guard;
    // Allocates twice, for the vector object and for its 16 floats. The empty descriptions
    // expected in the tests above prove something just because this one is not empty.
    auto leaked = std::make_unique<std::vector<float>>(16);
    ASSERT_NE(leaked, nullptr);
  }
  EXPECT_NE(realtime::describe_counts(), "");
}

}  // namespace
}  // namespace sound_app::engine
