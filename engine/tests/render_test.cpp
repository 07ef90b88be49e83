// Offline rendering of a session or a range of it, and the mixdown with its
// loudness target.

#include "engine/render.h"

#include <ebur128.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "dsp/tests/signals.h"
#include "engine/tests/session_builder.h"
#include "session/effect_kinds.h"

namespace sound_app::engine {
namespace {

using testing::constant;
using testing::SessionBuilder;

bool keep_going(float) { return true; }

// Tests that do not care about progress leave it out and get a callback that never cancels.
std::expected<dsp::AudioBuffer, base::AudioError> render(SessionBuilder& builder,
                                                         const RenderOptions& options,
                                                         const RenderProgress& progress = keep_going) {
  return render_session_range(builder.session, builder.cache, options, progress);
}

RenderOptions with_tail(double seconds) {
  RenderOptions options;
  options.tail_seconds = seconds;
  return options;
}

TEST(RenderSessionRange, RendersTheRangeAndTheTail) {
  // The range is in frames at the session's rate, the tail in seconds, and the expected frames at
  // the output rate, which is the session's unless a rate is given.
  struct Row {
    std::uint32_t session_rate;
    std::optional<std::uint32_t> rate;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> range;
    double tail;
    std::size_t frames;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // In the third row 44100 session frames are one second, so 48000 output frames, and the tail
  // adds 48000 more. In the last, 2001 frames at half the rate are 1000.5, truncated to 1000. A
  // negative or NaN tail counts as none.
  const Row rows[] = {
      {48000, std::nullopt, std::nullopt, 1.0, 48000},            // no clips: the tail alone
      {48000, std::nullopt, std::pair{5000u, 1000u}, 0.5, 24000},  // end before start
      {44100, 48000, std::pair{0u, 44100u}, 1.0, 96000},
      {48000, std::nullopt, std::nullopt, 100.0, 60 * 48000},  // tail held to 60 s
      {48000, std::nullopt, std::nullopt, -3.0, 0},
      {48000, std::nullopt, std::nullopt, nan, 0},
      {48000, std::nullopt, std::nullopt, 0.00002, 0},  // 0.96 frames: truncated
      {48000, 24000, std::pair{1000u, 3001u}, 0.0, 1000},
  };
  for (const Row& row : rows) {
    SessionBuilder builder(row.session_rate);
    RenderOptions options = with_tail(row.tail);
    options.sample_rate = row.rate;
    options.range = row.range;
    const auto rendered = render(builder, options);
    ASSERT_TRUE(rendered) << rendered.error().message();
    ASSERT_EQ(rendered->channels.size(), 2u);
    EXPECT_EQ(rendered->frames(), row.frames) << row.tail;
    EXPECT_EQ(rendered->sample_rate, row.rate.value_or(row.session_rate));
    for (const float sample : rendered->channels[0]) ASSERT_EQ(sample, 0.0f);
  }
}

TEST(RenderSessionRange, StartsAtTheRangeStart) {
  SessionBuilder builder;
  std::vector<float> ramp(10000);
  // Neighbouring samples all differ, so a range that starts one frame off fails the exact
  // comparisons below.
  for (std::size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 10000.0f;
  const std::uint64_t media = builder.add_media({ramp}, 48000);
  builder.add_track();
  // At the centre Balance has a gain of 1 on both sides, which lets the output equal the source
  // exactly.
  builder.track(0).strip.pan_law = session::PanLaw::Balance;
  builder.add_clip(0, media, 0, 10000);
  RenderOptions options;
  // The end is exclusive: the last of the 5000 frames is source frame 7499.
  options.range = {{2500, 7500}};
  const auto rendered = render(builder, options);
  ASSERT_TRUE(rendered);
  ASSERT_EQ(rendered->frames(), 5000u);
  EXPECT_EQ(rendered->channels[0][0], ramp[2500]);
  EXPECT_EQ(rendered->channels[1][4999], ramp[7499]);
}

TEST(RenderSessionRange, AlignsTracksWithInsertLatencyWithoutLeadingSilence) {
  SessionBuilder builder;
  std::vector<float> impulse(20000, 0.0f);
  impulse[1000] = 0.25f;
  for (int t = 0; t < 2; ++t) {
    const std::uint64_t media = builder.add_media({impulse}, 48000);
    builder.add_track();
    builder.track(t).strip.pan_law = session::PanLaw::Balance;
    builder.add_clip(t, media, 0, 20000);
  }
  // One track gets the limiter's delay and the other does not, so the graph has to hold the second
  // one back to match.
  builder.track(0).inserts = {{session::Effect(session::Limiter{}), true, {}}};
  // Without any latency the rest of the test would prove nothing.
  ASSERT_GT(builder.compile().latency, 0u);

  const auto rendered = render(builder, {});
  ASSERT_TRUE(rendered);
  ASSERT_EQ(rendered->frames(), 20000u);
  const std::vector<float>& left = rendered->channels[0];
  // The two impulses of 0.25 add up to 0.5 only if they land on the same frame. That frame must be
  // 1000, as in the source, which shows that the delay was removed from the start as well.
  const auto loudest = std::ranges::max_element(left, {}, [](float x) { return std::fabs(x); });
  EXPECT_EQ(loudest - left.begin(), 1000);
  EXPECT_NEAR(*loudest, 0.5f, 1e-3f);
}

// The soloed track holds nothing but zeros, so any other value in the output leaked from the loud
// track, for instance through a gain still gliding down at the start.
TEST(RenderSessionRange, SoloSilencesTheOthersFromTheFirstSample) {
  SessionBuilder builder;
  const std::uint64_t loud = builder.add_media({constant(10000, 1.0f)}, 48000);
  const std::uint64_t quiet = builder.add_media({constant(10000, 0.0f)}, 48000);
  builder.add_track();
  builder.add_track();
  builder.add_clip(0, loud, 0, 10000);
  builder.add_clip(1, quiet, 0, 10000);
  builder.track(1).strip.solo = true;
  const auto rendered = render(builder, {});
  ASSERT_TRUE(rendered);
  for (const float sample : rendered->channels[0]) ASSERT_EQ(sample, 0.0f);
}

TEST(RenderSessionRange, ReportsProgressAndStopsWhenAsked) {
  SessionBuilder builder;
  std::vector<float> seen;
  const auto rendered = render(builder, with_tail(0.2), [&](float fraction) {
    seen.push_back(fraction);
    return true;
  });
  ASSERT_TRUE(rendered);
  // 9600 frames: blocks of 4096, 4096 and 1408, then the end.
  EXPECT_EQ(seen, (std::vector<float>{static_cast<float>(4096.0 / 9600),
                                      static_cast<float>(8192.0 / 9600), 1.0f, 1.0f}));

  int calls = 0;
  // Ten seconds would take 118 blocks of 4096 frames; a single call shows that the render stopped
  // at the first refusal.
  const auto cancelled = render(builder, with_tail(10.0), [&](float) {
    ++calls;
    return false;
  });
  ASSERT_FALSE(cancelled);
  EXPECT_EQ(cancelled.error(), base::AudioError::cancelled());
  EXPECT_EQ(calls, 1);

  // Refusing only the report after the last block still cancels.
  int reports = 0;
  // 4800 frames make two blocks, of 4096 and 704 frames, so the third report is the closing one.
  const auto at_the_end = render(builder, with_tail(0.1), [&](float) { return ++reports < 3; });
  ASSERT_FALSE(at_the_end);
  EXPECT_EQ(at_the_end.error().message(), "cancelled");
}

TEST(RenderSessionRange, RefusesMoreThanItCanHold) {
  SessionBuilder builder;
  // This media is known to the session but has no audio in the cache, so a huge clip can be placed
  // on it without allocating its samples.
  session::MediaRef far;
  far.id = 5;
  builder.session.media.push_back(far);
  builder.add_track();
  builder.add_clip(0, 5, 0, 750000000);  // undecoded: silent, but it sets the length
  // The tail adds 48 frames to the clip's 750000000.
  const auto refused = render(builder, with_tail(0.001));
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().message(), "over a limit: too much audio to hold in memory");

  // A stretch outside the session's limits. The render has to pass on the very error that
  // validation gives, so the expected text is not repeated here.
  builder.track(0).clips.edit(0).stretch = 50.0;
  const auto invalid = render(builder, {});
  ASSERT_FALSE(invalid);
  EXPECT_EQ(invalid.error(), builder.session.validate(session::SessionLimits{}).error());
}

// Integrated loudness in LUFS, measured by libebur128. The state is set up for two channels, so
// the buffer must be stereo. The library wants interleaved samples but a count of frames, not of
// samples, and the state has to be destroyed by the caller.
double integrated_loudness(const dsp::AudioBuffer& buffer) {
  ebur128_state* state = ebur128_init(2, buffer.sample_rate, EBUR128_MODE_I);
  const std::vector<float> frames = dsp::AudioBuffer::interleave(buffer.channels);
  ebur128_add_frames_float(state, frames.data(), buffer.frames());
  double lufs = 0.0;
  ebur128_loudness_global(state, &lufs);
  ebur128_destroy(&state);
  return lufs;
}

TEST(MixdownSession, BringsTheMixToTheLoudnessTarget) {
  SessionBuilder builder;
  const std::uint64_t voice =
      builder.add_media({dsp::testing::white_noise(0.05, 480000)}, 48000);
  const std::uint64_t tone =
      builder.add_media({dsp::testing::sine(220.0, 0.3, 48000, 480000)}, 48000);
  builder.add_track();
  builder.add_track();
  builder.add_clip(0, voice, 0, 480000);
  builder.add_clip(1, tone, 24000, 400000);
  audio::MediaCache cache;
  // The mixdown takes a MediaCache rather than the builder's bare maps, so the decoded audio is
  // entered into one first.
  for (const auto& [id, audio] : builder.cache.decoded) cache.insert(id, audio);

  const auto plain = mixdown_session(builder.session, cache, std::nullopt, keep_going);
  ASSERT_TRUE(plain) << plain.error().message();
  // The voice ends last, at frame 480000, and the mixdown adds one second of tail.
  EXPECT_EQ(plain->frames(), 480000u + 48000u);
  // The untreated mix must lie more than 1 LU from the target, or the match below could come about
  // by chance.
  EXPECT_GT(std::fabs(integrated_loudness(*plain) + 16.0), 1.0);

  const auto matched = mixdown_session(builder.session, cache,
                                       session::LoudnessTarget{-16.0, -1.0}, keep_going);
  ASSERT_TRUE(matched) << matched.error().message();
  EXPECT_NEAR(integrated_loudness(*matched), -16.0, 0.2);

  // A refused render releases the lock as well.
  builder.track(0).strip.volume_db = 100.0f;
  // A volume of 100 dB makes the render fail.
  EXPECT_FALSE(mixdown_session(builder.session, cache, std::nullopt, keep_going));
  EXPECT_EQ(cache.lock()->decoded.size(), 2u);
}

}  // namespace
}  // namespace sound_app::engine
