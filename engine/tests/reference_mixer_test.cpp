// A randomised layout of many clips, mixed block by block, checked sample by
// sample against a plain mixer that walks every clip for every frame.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>

#include "dsp/tests/signals.h"
#include "engine/tests/session_builder.h"

namespace sound_app::engine {
namespace {

using testing::SessionBuilder;

// Takes x from 0 to 1, where each shape rises from 0 to 1. At x = 0.5 they give 0.5, 0.707, 0.875,
// 0.125 and 0.5 in the order of the cases. Fade-outs use the same curves with x running down.
double shape_of(session::FadeShape shape, double x) {
  switch (shape) {
    case session::FadeShape::Linear: return x;
    case session::FadeShape::EqualPower: return std::sin(x * std::numbers::pi / 2);
    case session::FadeShape::Logarithmic: return 1 - std::pow(1 - x, 3);
    case session::FadeShape::Exponential: return x * x * x;
    case session::FadeShape::SCurve: return 0.5 - 0.5 * std::cos(x * std::numbers::pi);
  }
  return x;
}

// Gain and fades of frame d of a clip, computed directly from the session's values.
double reference_factor(const session::Clip& clip, std::uint64_t d) {
  double fi = static_cast<double>(clip.fade_in.length);
  double fo = static_cast<double>(clip.fade_out.length);
  const double length = static_cast<double>(clip.length);
  // Fades longer together than the clip are shortened in proportion and floored to whole frames. A
  // 1000-frame clip with fades of 1500 and 500 ends up with 750 and 250. The sum is above zero
  // here, so the division is sound.
  if (fi + fo > length) {
    const double sum = fi + fo;
    fi = std::floor(length * fi / sum);
    fo = std::floor(length * fo / sum);
  }
  double factor = std::pow(10.0, clip.gain_db / 20.0);
  const double t = static_cast<double>(d);
  // The curve is read at the middle of a frame: a linear fade-in of 4 frames gives 0.125, 0.375,
  // 0.625 and 0.875. With no fade the condition is false and nothing is divided by zero.
  if (t < fi) factor *= shape_of(clip.fade_in.shape, std::min(1.0, (t + 0.5) / fi));
  // The mirror image of the fade-in. In a 100-frame clip with a 4-frame fade-out, frame 96 reads
  // the curve at 0.875 and frame 99 at 0.125. Where both fades touch a frame, their factors
  // multiply.
  if (fo > 0 && t + fo >= length) {
    factor *= shape_of(clip.fade_out.shape, std::clamp(1 - (t + fo - length + 0.5) / fo, 0.0, 1.0));
  }
  return factor;
}

// Gains for left and right, with pan from -1 to 1. At the centre they are 0.707 each for
// ConstantPower, 0.595 for Compromise, 0.5 for Linear and 1 for Balance. Balance leaves the switch
// for the last line, which turns down just the side panned away from.
std::pair<double, double> reference_pan(session::PanLaw law, double pan) {
  const double u = (pan + 1) / 2;
  const double a = u * std::numbers::pi / 2;
  switch (law) {
    case session::PanLaw::ConstantPower: return {std::cos(a), std::sin(a)};
    case session::PanLaw::Compromise:
      return {std::sqrt(std::cos(a) * (1 - u)), std::sqrt(u * std::sin(a))};
    case session::PanLaw::Linear: return {1 - u, u};
    case session::PanLaw::Balance: break;
  }
  return {std::min(1 - pan, 1.0), std::min(1 + pan, 1.0)};
}

TEST(ReferenceMixer, AgreesSampleBySample) {
  // One fixed-seed generator feeds both the layout and the block lengths below, so a draw added or
  // removed anywhere changes everything drawn after it.
  std::mt19937 random(20261221);
  auto uniform = [&](double low, double high) {
    return std::uniform_real_distribution<double>(low, high)(random);
  };
  auto whole = [&](std::uint64_t low, std::uint64_t high) {
    return std::uniform_int_distribution<std::uint64_t>(low, high)(random);
  };

  SessionBuilder builder;
  std::vector<std::uint64_t> media;
  for (int m = 0; m < 5; ++m) {
    // Media 3 and 4 are at 44100 so that clips on them go through resampling. Media 1 and 3 are
    // stereo, the others mono.
    const std::uint32_t rate = m < 3 ? 48000 : 44100;
    dsp::ChannelList channels;
    for (int c = 0; c < (m % 2 == 0 ? 1 : 2); ++c) {
      channels.push_back(dsp::testing::white_noise(0.5, 30000, 17 + m * 3 + c));
    }
    media.push_back(builder.add_media(std::move(channels), rate));
  }
  constexpr std::uint64_t kSpan = 150000;
  for (int t = 0; t < 4; ++t) {
    const std::size_t track = builder.add_track(t % 2 == 0 ? 1 : 2);
    session::Strip& strip = builder.track(track).strip;
    strip.volume_db = static_cast<float>(uniform(-12, 6));
    strip.pan = static_cast<float>(uniform(-1, 1));
    strip.pan_law = static_cast<session::PanLaw>(whole(0, 3));
    for (int c = 0; c < 30; ++c) {
      session::Clip& clip = builder.add_clip(track, media[whole(0, 4)], whole(0, kSpan),
                                             whole(1, 20000));
      // Offset and length can add up to 32000 frames, more than the 30000 of a source, so a clip
      // may outlast its media and end in silence.
      clip.offset = whole(0, 12000);
      clip.gain_db = static_cast<float>(uniform(-20, 6));
      clip.fade_in = {whole(0, 15000), static_cast<session::FadeShape>(whole(0, 4))};
      clip.fade_out = {whole(0, 15000), static_cast<session::FadeShape>(whole(0, 4))};
    }
  }
  builder.session.master.volume_db = -3.0f;

  MixGraph graph = builder.compile(0, 512);
  // The latest possible clip starts at 150000 and lasts 20000 frames, so no clip is cut off by the
  // end of the output.
  const std::size_t frames = kSpan + 20000;
  std::array<std::vector<float>, 2> out{std::vector<float>(frames), std::vector<float>(frames)};
  const std::array<std::span<float>, 2> spans{out[0], out[1]};
  for (std::size_t done = 0; done < frames;) {
    // Some requests exceed the graph's 512-frame maximum on purpose. The position then moves on by
    // 512 rather than by the length asked for, so a request of 700 is followed by one starting 512
    // frames later.
    const std::size_t block = std::min<std::size_t>(whole(1, 700), frames - done);
    graph.mix_block(done, block, spans, done);
    done += std::min<std::size_t>(block, graph.max_block);
  }

  // The plain mixer: every clip of every track for every frame.
  std::vector<double> left(frames, 0.0);
  std::vector<double> right(frames, 0.0);
  for (const session::Track& track : builder.session.tracks) {
    for (const session::Clip& clip : track.clips) {
      const audio::SharedAudio& decoded = builder.cache.decoded.at(clip.media);
      const bool resampled = decoded->sample_rate != 48000;
      // The builder fills just the decoded map, so the resampled entry has to come from the
      // compile above; at() throws if it is not there.
      const dsp::AudioBuffer& source =
          resampled ? *builder.cache.prepared.at({clip.media, 48000, 1.0, 0.0f}) : *decoded;
      // A clip's offset counts frames of its media, so it is scaled to 48000 and rounded: 1000
      // frames at 44100 become 1088.
      const auto offset = static_cast<std::uint64_t>(
          std::llround(static_cast<double>(clip.offset) * 48000.0 / decoded->sample_rate));
      for (std::uint64_t d = 0; d < clip.length && clip.start + d < frames; ++d) {
        if (offset + d >= source.frames()) break;
        const double factor = reference_factor(clip, d);
        const double l = source.channels[0][offset + d];
        const double r = source.channels.size() > 1 ? source.channels[1][offset + d] : l;
        const double into_left = track.channels == 1 ? (l + r) / 2 : l;
        const double into_right = track.channels == 1 ? (l + r) / 2 : r;
        // The track's own pan law applies to mono tracks; a stereo track is always balanced, so
        // its channels stay apart.
        const auto law = track.channels == 1 ? track.strip.pan_law : session::PanLaw::Balance;
        const auto [pan_left, pan_right] = reference_pan(law, track.strip.pan);
        const double volume = std::pow(10.0, track.strip.volume_db / 20.0);
        const double master = std::pow(10.0, -3.0 / 20.0);
        left[clip.start + d] += into_left * factor * pan_left * volume * master;
        right[clip.start + d] += into_right * factor * pan_right * volume * master;
      }
    }
  }

  std::size_t sounding = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    // The reference sums in double while the graph's output is float, hence a tolerance instead of
    // equality.
    ASSERT_NEAR(out[0][i], left[i], 2e-5) << "left " << i;
    ASSERT_NEAR(out[1][i], right[i], 2e-5) << "right " << i;
    if (left[i] != 0.0) ++sounding;
  }
  // Keeps the comparison from passing on two mixes that are mostly silence.
  EXPECT_GT(sounding, frames / 2);
}

}  // namespace
}  // namespace sound_app::engine
