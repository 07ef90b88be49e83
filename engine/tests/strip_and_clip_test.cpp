// Fades, pan laws, channel mapping, mute ramps and meters of one block.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/clip_mix.h"
#include "engine/strip_mix.h"
#include "engine/tests/session_builder.h"

namespace sound_app::engine {
namespace {

using session::FadeShape;
using session::PanLaw;
using testing::constant;
using testing::mix;
using testing::SessionBuilder;

// Sets just the fields the fade functions are tested on, so the fades can be checked without
// building a session.
CompiledClip faded_clip(std::uint64_t fade_in, std::uint64_t fade_out, std::uint64_t length,
                        FadeShape shape = FadeShape::Linear) {
  CompiledClip clip;
  clip.fade_in_length = fade_in;
  clip.fade_in_shape = shape;
  clip.fade_out_length = fade_out;
  clip.fade_out_shape = shape;
  clip.length = length;
  return clip;
}

// Two fades of 500 fill a clip of 1000 exactly, so each frame lies in one fade and none is shrunk.
TEST(ClipFades, ShapeEachFadeAtItsEdgesAndMiddle) {
  struct Row {
    FadeShape shape;
    // Positions are taken at the middle of a frame: x = (frame + 0.5) / 500, which gives 0.001,
    // 0.501 and 0.999.
    float at_0, at_250, at_499;  // fade-in; the last frame mirrors the first
  };
  // The rows follow from x: Linear is x, EqualPower sin(x * pi / 2), Exponential x cubed,
  // Logarithmic 1 - (1 - x) cubed, and SCurve (1 - cos(pi * x)) / 2. At frame 250, Exponential
  // gives 0.501 cubed, or 0.1257515.
  const Row rows[] = {
      {FadeShape::Linear, 0.001f, 0.501f, 0.999f},
      {FadeShape::EqualPower, 0.0015708f, 0.7082166f, 0.9999988f},
      {FadeShape::Logarithmic, 0.0029970f, 0.8757485f, 1.0f},
      {FadeShape::Exponential, 1e-9f, 0.1257515f, 0.9970030f},
      {FadeShape::SCurve, 0.0000025f, 0.5015708f, 0.9999975f},
  };
  for (const Row& row : rows) {
    const CompiledClip clip = faded_clip(500, 500, 1000, row.shape);
    const EffectiveFades fades = effective_fades(clip);
    SCOPED_TRACE(static_cast<int>(row.shape));
    EXPECT_NEAR(clip_frame_factor(clip, fades, 0), row.at_0, 1e-6f);
    EXPECT_NEAR(clip_frame_factor(clip, fades, 250), row.at_250, 1e-6f);
    EXPECT_NEAR(clip_frame_factor(clip, fades, 499), row.at_499, 1e-6f);
    // The fade-out is read backwards from the last frame: 999 - 0 = 999 pairs with frame 0, and
    // 999 - 250 = 749 with frame 250.
    EXPECT_NEAR(clip_frame_factor(clip, fades, 999), row.at_0, 1e-6f);
    EXPECT_NEAR(clip_frame_factor(clip, fades, 749), row.at_250, 1e-6f);
  }
}

TEST(ClipFades, ShrinkFadesThatPassTheClipLength) {
  // Fades that overlap shrink in proportion: 800 + 800 is 1600, so each becomes 800 * 1000 / 1600
  // = 500.
  const EffectiveFades fades = effective_fades(faded_clip(800, 800, 1000));
  EXPECT_EQ(fades.in, 500u);
  EXPECT_EQ(fades.out, 500u);
  // The shares round down: 300 * 1000 / 1300 is 230.8 and 1000 * 1000 / 1300 is 769.2. Together
  // they take 999 frames and so never pass the clip's length.
  const CompiledClip uneven = faded_clip(300, 1000, 1000);
  EXPECT_EQ(effective_fades(uneven).in, 230u);
  EXPECT_EQ(effective_fades(uneven).out, 769u);
  // The sum of these two lengths does not fit in 64 bits, so a plain integer sum would wrap; the
  // fades must still split the ten frames evenly.
  EXPECT_EQ(effective_fades(faded_clip(~std::uint64_t{0}, ~std::uint64_t{0}, 10)).in, 5u);

  // Mixed: the clip reaches full level between the two shrunken fades.
  SessionBuilder builder;
  const std::uint64_t media = builder.add_media({constant(2000, 1.0f)}, 48000);
  builder.add_track();
  // Balance at the centre has a gain of 1 on both sides, so the output is the fade factor itself.
  builder.track(0).strip.pan_law = PanLaw::Balance;
  session::Clip& placed = builder.add_clip(0, media, 0, 1000);
  placed.fade_in = {800, FadeShape::Linear};
  placed.fade_out = {800, FadeShape::Linear};
  MixGraph graph = builder.compile();
  const auto out = mix(graph, 0, 1000);
  // Frame 499 ends the fade-in at 499.5 / 500 = 0.999, and frame 500 opens the fade-out with the
  // same value. The fades meet here, so no frame reaches exactly 1.
  EXPECT_NEAR(out[0][499], 0.999f, 1e-6f);
  EXPECT_NEAR(out[0][500], 0.999f, 1e-6f);
  EXPECT_NEAR(out[0][250], 0.501f, 1e-6f);
}

TEST(PanLaws, GiveTheirGains) {
  struct Row {
    PanLaw law;
    float pan, left, right;
  };
  // At pan 0.5 ConstantPower turns to 67.5 degrees, whose cosine and sine are 0.382683 and
  // 0.923880. Linear gives 0.25 and 0.75. Compromise is the geometric mean of those two laws: the
  // root of 0.25 * 0.382683 is 0.309307. Balance lowers just the side the pan moves away from.
  const Row rows[] = {
      {PanLaw::ConstantPower, -1, 1, 0},      {PanLaw::ConstantPower, 0, 0.707107f, 0.707107f},
      {PanLaw::ConstantPower, 0.5f, 0.382683f, 0.923880f}, {PanLaw::ConstantPower, 1, 0, 1},
      {PanLaw::Compromise, -1, 1, 0},         {PanLaw::Compromise, 0, 0.594604f, 0.594604f},
      {PanLaw::Compromise, 0.5f, 0.309307f, 0.832412f},    {PanLaw::Compromise, 1, 0, 1},
      {PanLaw::Linear, -1, 1, 0},             {PanLaw::Linear, 0, 0.5f, 0.5f},
      {PanLaw::Linear, 0.5f, 0.25f, 0.75f},   {PanLaw::Linear, 1, 0, 1},
      {PanLaw::Balance, -1, 1, 0},            {PanLaw::Balance, 0, 1, 1},
      {PanLaw::Balance, 0.5f, 0.5f, 1},       {PanLaw::Balance, 1, 0, 1},
      {PanLaw::ConstantPower, 7, 0, 1},  // clamped
  };
  for (const Row& row : rows) {
    const PanGains gains = pan_gains(row.law, row.pan);
    EXPECT_NEAR(gains.left, row.left, 1e-5f) << static_cast<int>(row.law) << " " << row.pan;
    EXPECT_NEAR(gains.right, row.right, 1e-5f) << static_cast<int>(row.law) << " " << row.pan;
  }
}

// One track of constant level 1 (both channels for a stereo source) through its strip.
std::array<float, 2> strip_output(std::uint64_t track_channels, std::size_t source_channels,
                                  PanLaw law, float pan) {
  SessionBuilder builder;
  const std::uint64_t media =
      builder.add_media(dsp::ChannelList(source_channels, constant(64, 1.0f)), 48000);
  builder.add_track(track_channels);
  builder.track(0).strip.pan_law = law;
  builder.track(0).strip.pan = pan;
  builder.add_clip(0, media, 0, 64);
  MixGraph graph = builder.compile();
  const auto out = mix(graph, 0, 64);
  // The level is constant over the block, so one frame away from its edges stands for the rest.
  return {out[0][10], out[1][10]};
}

TEST(PanLaws, ApplyToMonoTracksAndBalanceStereoOnes) {
  const std::array<float, 2> mono_centre = strip_output(1, 1, PanLaw::ConstantPower, 0);
  EXPECT_NEAR(mono_centre[0], 0.7071068f, 1e-6f);
  EXPECT_NEAR(mono_centre[1], 0.7071068f, 1e-6f);
  const std::array<float, 2> compromise = strip_output(1, 1, PanLaw::Compromise, 0);
  EXPECT_NEAR(compromise[0], 0.5946036f, 1e-6f);
  // A stereo track balances whatever its law says.
  for (const float pan : {-1.0f, 0.0f, 0.5f, 1.0f}) {
    // ConstantPower is asked for on purpose: at the centre it would give 0.707 on both sides,
    // while Balance gives 1, so the two cannot be confused.
    const std::array<float, 2> stereo = strip_output(2, 2, PanLaw::ConstantPower, pan);
    const PanGains balance = pan_gains(PanLaw::Balance, pan);
    EXPECT_FLOAT_EQ(stereo[0], balance.left) << pan;
    EXPECT_FLOAT_EQ(stereo[1], balance.right) << pan;
  }
}

TEST(ClipMix, MapsSourceChannelsToTrackChannels) {
  SessionBuilder builder;
  const std::uint64_t mono = builder.add_media({constant(100, 0.5f)}, 48000);
  const std::uint64_t stereo =
      builder.add_media({constant(100, 1.0f), constant(100, 0.5f), constant(100, 9.0f)}, 48000);
  builder.add_track(2);  // mono source on a stereo track: both channels
  builder.add_track(1);  // stereo source on a mono track: half the sum
  builder.add_track(2);  // three channels on a stereo track: the third ignored
  builder.add_track(1);  // an offset past the source's end: nothing
  builder.add_clip(0, mono, 0, 100);
  builder.add_clip(1, stereo, 0, 100);
  builder.add_clip(2, stereo, 0, 100);
  // The offset equals the source's 100 frames, the first value with nothing left to read.
  builder.add_clip(3, mono, 0, 100).offset = 100;
  MixGraph graph = builder.compile();
  // The returned mix is not needed; the call fills the track buffers, where the tracks can be
  // checked apart instead of summed.
  mix(graph, 0, 100);
  EXPECT_EQ(graph.tracks[0].channel_buffers[0][5], 0.5f);
  EXPECT_EQ(graph.tracks[0].channel_buffers[1][5], 0.5f);
  // Half of 1.0 + 0.5. The third channel's 9.0 is large enough to show at once if it leaked in.
  EXPECT_EQ(graph.tracks[1].channel_buffers[0][5], 0.75f);
  EXPECT_EQ(graph.tracks[2].channel_buffers[0][5], 1.0f);
  EXPECT_EQ(graph.tracks[2].channel_buffers[1][5], 0.5f);
  EXPECT_EQ(graph.tracks[3].channel_buffers[0][5], 0.0f);
}

TEST(ClipMix, StopsAtTheEndOfTheSource) {
  SessionBuilder builder;
  const std::uint64_t media = builder.add_media({constant(100, 1.0f)}, 48000);
  builder.add_track();
  // The 40 frames land at 10 to 49. The clip itself runs on to 510, and the rest of it must be
  // silent instead of reading past the source.
  builder.add_clip(0, media, 10, 500).offset = 60;  // 40 frames of source left
  MixGraph graph = builder.compile();
  mix(graph, 0, 200);
  const std::vector<float>& samples = graph.tracks[0].channel_buffers[0];
  EXPECT_EQ(samples[9], 0.0f);
  EXPECT_EQ(samples[10], 1.0f);
  EXPECT_EQ(samples[49], 1.0f);
  EXPECT_EQ(samples[50], 0.0f);
}

// The level reached by one block is carried in the graph to the next, so these mix calls depend on
// their order. The block size of 100 is also the length of the ramp.
TEST(Strips, RampMuteChangesOverOneBlock) {
  SessionBuilder builder;
  const std::uint64_t media = builder.add_media({constant(4096, 1.0f)}, 48000);
  builder.add_track();
  builder.track(0).strip.pan_law = PanLaw::Balance;
  builder.add_clip(0, media, 0, 4096);
  MixGraph graph = builder.compile(0, 100);

  // The first block opens at full level, with no ramp up from silence.
  EXPECT_EQ(mix(graph, 0, 100)[0][0], 1.0f);
  graph.tracks[0].strip.mute = true;
  const auto fading = mix(graph, 100, 100);
  for (const std::size_t i : {0u, 49u, 99u}) {
    // Frame i has gone (i + 1) / 100 of the way, giving 0.99, 0.5 and 0 for the three frames: the
    // ramp ends on the block's last frame, not on the next block's first.
    EXPECT_NEAR(fading[0][i], 1.0f - static_cast<float>(i + 1) / 100.0f, 1e-6f) << i;
  }
  EXPECT_EQ(mix(graph, 200, 100)[0][50], 0.0f);
  graph.tracks[0].strip.mute = false;
  const auto returning = mix(graph, 300, 100);
  EXPECT_NEAR(returning[0][0], 0.01f, 1e-6f);
  EXPECT_NEAR(returning[0][99], 1.0f, 1e-6f);
}

TEST(Strips, TurnVeryLowLevelsIntoSilence) {
  SessionBuilder builder;
  const std::uint64_t media = builder.add_media({constant(64, 1.0f)}, 48000);
  builder.add_track();
  // -144 dB is a gain of about 6.3e-8, which a float holds easily, so an exact zero must come from
  // a cut-off and not from rounding.
  builder.track(0).strip.volume_db = -144.0f;
  builder.add_clip(0, media, 0, 64);
  MixGraph graph = builder.compile();
  EXPECT_EQ(mix(graph, 0, 64)[0][3], 0.0f);
}

TEST(Meters, KeepPeaksAndRmsPerStrip) {
  SessionBuilder builder;
  std::vector<float> wave(100, 0.5f);
  // The loudest sample is negative, so a peak taken without the absolute value would come out as
  // 0.5.
  wave[10] = -0.9f;
  const std::uint64_t media = builder.add_media({wave}, 48000);
  builder.add_track();
  // Hard left gives gains of 1 and 0: the left meters see the wave unchanged and the right ones
  // see silence.
  builder.track(0).strip.pan = -1.0f;
  builder.add_clip(0, media, 0, 100);
  MixGraph graph = builder.compile();
  mix(graph, 0, 100);
  // Strips are numbered with the tracks first and the master after them, so with one track the
  // master is strip 1.
  StripMeters& meters = *graph.meters;
  EXPECT_FLOAT_EQ(meters.take_peak(0, 0), 0.9f);
  EXPECT_EQ(meters.take_peak(0, 0), 0.0f);  // taking clears it
  EXPECT_EQ(meters.take_peak(0, 1), 0.0f);
  // The RMS is still there after the peak was taken: the root of 25.56 / 100, about 0.5056.
  EXPECT_NEAR(meters.rms_of(0, 0), std::sqrt((99 * 0.25 + 0.81) / 100.0), 1e-6);
  EXPECT_FLOAT_EQ(meters.take_peak(1, 0), 0.9f);  // the master
  // The master's right peak is still 0 here. Raising keeps the larger value, so 0.125 after 0.25
  // changes nothing.
  meters.raise_peak(1, 1, 0.25f);
  meters.raise_peak(1, 1, 0.125f);
  EXPECT_EQ(meters.take_peak(1, 1), 0.25f);
}

}  // namespace
}  // namespace sound_app::engine
