// Offline renders of a sixteen-track session keep the exact samples they had
// before rendering was spread over threads, whatever the pool's size: the
// digests below were taken from the single-threaded renderer.

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <cstring>

#include "base/blake3.h"
#include "base/hex_text.h"
#include "dsp/tests/signals.h"
#include "engine/render.h"
#include "engine/tests/session_builder.h"
#include "session/effect_kinds.h"

namespace sound_app::engine {
namespace {

using testing::SessionBuilder;

constexpr std::uint32_t kRate = 48000;
constexpr std::uint64_t kLength = 2 * kRate + 1234;

// A lane that goes from one value to the other at the midpoint, frame 48617, and back by the end,
// frame 97234.
session::Automation ramp(float from, float to) {
  session::Automation lane;
  lane.points = {{0, from, session::AutoCurve::Linear},
                 {kLength / 2, to, session::AutoCurve::Smooth},
                 {kLength, from, session::AutoCurve::Linear}};
  return lane;
}

// Every kind of work a block does: clips with fades, offsets and gains from
// media at two rates, inserts with latency and automation, volume and pan
// automation, mute, pre- and post-fader sends into chained buses, ducking
// under dialogue, and a master chain.
SessionBuilder sixteen_tracks(bool equalizers) {
  // The digest below depends on every value set here when equalizers is false. Passing true adds
  // one insert to each track and changes nothing else.
  SessionBuilder builder(kRate);
  std::vector<std::uint64_t> media;
  for (int m = 0; m < 6; ++m) {
    // Media 2 and 5 are at 44100 and the rest at the session's rate. Each lasts three seconds,
    // longer than any clip's offset and length together, so no clip runs out of source.
    const std::uint32_t rate = m % 3 == 2 ? 44100 : kRate;
    const std::size_t frames = 3 * rate;
    dsp::ChannelList channels{dsp::testing::sine(90.0 * (m + 1), 0.3, rate, frames)};
    const std::vector<float> noise = dsp::testing::white_noise(0.05, frames, static_cast<std::uint32_t>(m + 1));
    for (std::size_t i = 0; i < frames; ++i) channels[0][i] += noise[i];
    if (m % 2 == 0) channels.push_back(dsp::testing::white_noise(0.2, frames, static_cast<std::uint32_t>(m + 21)));
    media.push_back(builder.add_media(std::move(channels), rate));
  }

  const std::uint64_t reverb = builder.add_bus();
  const std::uint64_t group = builder.add_bus();
  // Buses are edited by position but addressed by id: position 0 is the reverb bus and position 1
  // the group. The group feeds the reverb bus, so it has to be mixed before it.
  builder.bus(0).inserts = {{session::Effect(session::Reverb{}), true, {}}};
  builder.bus(1).output = session::Output::to_bus(reverb);
  builder.bus(1).inserts = {{session::Effect(session::Compressor{}), true, {}}};
  builder.session.master_inserts = {{session::Effect(session::Limiter{}), true, {}}};

  for (int t = 0; t < 16; ++t) {
    const auto kind = t < 3 ? session::TrackKind::Dialogue
                            : (t < 6 ? session::TrackKind::Music : session::TrackKind::Effects);
    const std::size_t index = builder.add_track(t % 4 == 3 ? 1 : 2, kind);
    session::Track& track = builder.track(index);
    if (kind == session::TrackKind::Music) track.ducking = session::Ducking{9.0f + t};
    track.strip.volume_db = -3.0f - 0.5f * static_cast<float>(t);
    track.strip.pan = static_cast<float>(t % 5) * 0.4f - 0.8f;
    track.strip.mute = t == 11;
    if (t % 3 == 0) track.strip.volume_automation = ramp(-6.0f, 0.0f);
    if (t % 4 == 3) track.strip.pan_automation = ramp(-1.0f, 1.0f);
    // Odd tracks go through the group; even ones keep the default output.
    if (t % 2 == 1) track.output = session::Output::to_bus(group);
    track.sends = {{.bus = reverb, .level_db = -12.0f - static_cast<float>(t)},
                   {.bus = group, .level_db = -9.0f, .pre_fader = true}};
    // This indexes the first send, the one to the reverb bus, so the sends must already be in
    // place.
    if (t % 5 == 0) track.sends[0].automation = ramp(-20.0f, -6.0f);

    session::Insert compressor{session::Effect(session::Compressor{}), true, {}};
    // The insert is copied into the track on the next line, so its automation has to be set before
    // that.
    if (t % 4 == 1) compressor.automation[0] = ramp(-30.0f, -10.0f);
    track.inserts.push_back(compressor);
    if (equalizers) {
      session::Equalizer eq;
      eq.low_shelf_db = 3.0f;
      eq.band1_db = -4.0f;
      eq.band2_db = 2.5f;
      eq.band3_db = -1.5f;
      eq.high_shelf_db = 2.0f;
      // The equalizer sits after the compressor and ahead of any echo or limiter; insert order is
      // processing order and shapes the sound.
      track.inserts.push_back({session::Effect(eq), true, {}});
    }
    if (t % 3 == 1) track.inserts.push_back({session::Effect(session::Echo{}), true, {}});
    if (t % 6 == 2) track.inserts.push_back({session::Effect(session::Limiter{}), true, {}});

    // Tracks start 997 frames apart so their clip edges do not line up. Within a track a clip
    // starts every 43200 frames and lasts 48000, so neighbours overlap by 4800 frames, the length
    // of the fade-in. The last clip is cut at the session's end: on track 0 it starts at 86400 and
    // lasts 10834 frames.
    for (std::uint64_t start = static_cast<std::uint64_t>(t) * 997, c = 0; start < kLength;
         start += kRate - 4800, ++c) {
      session::Clip& clip =
          builder.add_clip(index, media[(t + c) % media.size()], start, std::min<std::uint64_t>(kRate, kLength - start));
      clip.offset = (c * 3001) % 20000;
      clip.gain_db = -1.0f * static_cast<float>(c % 4);
      clip.fade_in = {4800, session::FadeShape::EqualPower};
      clip.fade_out = {2400 + c * 100, session::FadeShape::Linear};
    }
  }
  return builder;
}

// Hashes the raw bytes of the floats, one channel after the other, so a change in a single bit of
// any sample changes the digest. The sample rate is not part of it.
std::string digest_of(const dsp::AudioBuffer& mix) {
  base::Blake3Hasher hasher;
  for (const std::vector<float>& channel : mix.channels) {
    hasher.update({reinterpret_cast<const std::uint8_t*>(channel.data()),
                   channel.size() * sizeof(float)});
  }
  return base::lower_hex_text(hasher.finalize());
}

// TBB work started inside the arena runs on at most this many threads, the calling one included. A
// failed render is thrown, which ends the test with the error's message.
dsp::AudioBuffer render_on(int threads, SessionBuilder& builder) {
  RenderOptions options;
  options.tail_seconds = 0.5;
  tbb::task_arena arena(threads);
  auto mix = arena.execute([&] {
    return render_session_range(builder.session, builder.cache, options, [](float) { return true; });
  });
  if (!mix) throw std::runtime_error(mix.error().message());
  return std::move(*mix);
}

TEST(RenderReference, SixteenTracksKeepTheirSamplesOnAnyNumberOfThreads) {
  SessionBuilder builder = sixteen_tracks(false);
  for (const int threads : {1, 3, 8}) {
    SCOPED_TRACE(threads);
    const dsp::AudioBuffer mix = render_on(threads, builder);
    // 97234 frames of session and half a second of tail make 121234.
    ASSERT_EQ(mix.frames(), kLength + kRate / 2);
    // Tells a silent mix apart from one whose samples merely differ from the digest.
    EXPECT_GT(dsp::testing::rms(mix.channels[0]), 0.01);
    EXPECT_EQ(digest_of(mix), "5d64f3466fff152cff516353c5373d4bb1422b01247faf5aed854eb2cea260fa");
  }
}

// The equalizer's own samples may be refined elsewhere, so this session is held to
// the block-by-block mix of the same graph rather than to a digest.
TEST(RenderReference, ParallelRenderEqualsTheSequentialMixWithEqualizers) {
  SessionBuilder builder = sixteen_tracks(true);
  MixGraph graph = builder.compile(kRate, kRenderBlock);
  // The graph's raw output comes late by its latency, while the render has that delay removed. The
  // sequential mix therefore runs longer by the latency, and the comparison skips its first
  // frames.
  const std::uint64_t frames = kLength + kRate / 2 + graph.latency;
  const auto sequential = testing::mix(graph, 0, frames);
  const dsp::AudioBuffer mix = render_on(8, builder);
  // Has to hold before the byte comparison, which would otherwise read past the end of a buffer.
  ASSERT_EQ(mix.frames() + graph.latency, frames);
  for (std::size_t side = 0; side < 2; ++side) {
    SCOPED_TRACE(side);
    // Comparing bytes is stricter than comparing floats: it tells 0.0 from -0.0.
    EXPECT_EQ(0, std::memcmp(mix.channels[side].data(), sequential[side].data() + graph.latency,
                             mix.frames() * sizeof(float)));
  }
}

}  // namespace
}  // namespace sound_app::engine
