// Clip audio prepared for a graph: resampled, stretched, pitch-shifted, cached
// under its key and dropped once no graph of the session plays it.

#include "engine/prepared_audio.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <set>
#include <tuple>

#include "dsp/offline/time_stretch.h"
#include "dsp/tests/signals.h"
#include "engine/tests/session_builder.h"

namespace sound_app::engine {
namespace {

using testing::constant;
using testing::mix;
using testing::SessionBuilder;

// The frequency near `around` (±10 %) where a 1 Hz scan finds the most energy.
double strongest_frequency(const std::vector<float>& samples, double rate, double around) {
  double best = 0.0;
  // Below any possible power, so that even silence, whose power is 0, takes the first frequency
  // scanned instead of returning 0 Hz.
  double best_power = -1.0;
  // Starts a quarter of the way in, away from the edges, where resampling or stretching may not
  // have settled.
  const std::size_t from = samples.size() / 4;
  // At most half the samples, so from + count ends by three quarters of the buffer and the reads
  // stay in bounds. With 48000 samples the window is 12000 to 28384; a short buffer shrinks it.
  const std::size_t count = std::min<std::size_t>(16384, samples.size() / 2);
  // For 1000 Hz this tries 900 to 1100 Hz. A tone outside that band is not found: the strongest
  // frequency inside it is returned instead, so `around` has to be close to the expected answer.
  for (double hz = around * 0.9; hz <= around * 1.1; hz += 1.0) {
    const double w = 2.0 * std::numbers::pi * hz / rate;
    double re = 0.0;
    double im = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
      // Correlating with both a cosine and a sine makes re² + im² independent of the tone's phase,
      // which resampling and stretching are free to move.
      re += samples[from + i] * std::cos(w * static_cast<double>(i));
      im += samples[from + i] * std::sin(w * static_cast<double>(i));
    }
    if (re * re + im * im > best_power) {
      best_power = re * re + im * im;
      best = hz;
    }
  }
  return best;
}

TEST(PreparedAudio, StretchesClipsAndScalesTheirOffset) {
  SessionBuilder builder;
  const std::uint64_t media =
      builder.add_media({dsp::testing::sine(440.0, 0.5, 48000, 48000)}, 48000);
  builder.add_track();
  session::Clip& clip = builder.add_clip(0, media, 0, 90000);
  // The stretch multiplies the length: one second of 48000 frames becomes 96000 frames at the same
  // rate.
  clip.stretch = 2.0;
  clip.offset = 1000;
  const MixGraph graph = builder.compile();
  const CompiledClip& compiled = graph.tracks[0].clips[0];
  EXPECT_EQ(compiled.source->frames(), 96000u);
  EXPECT_EQ(compiled.source->sample_rate, 48000u);
  // The offset is set in frames of the unstretched audio, so it has to grow with the stretch: 1000
  // × 2.0 = 2000. Left at 1000, the clip would start too early in the sound.
  EXPECT_EQ(compiled.offset, 2000u);
  ASSERT_EQ(builder.cache.prepared.size(), 1u);
  // The key holds the media, the graph's rate, the stretch and the pitch in semitones, so a change
  // to any one of them asks for another copy.
  EXPECT_EQ(builder.cache.prepared.begin()->first,
            (audio::PreparedKey{media, 48000, 2.0, 0.0f}));
}

TEST(PreparedAudio, SharesUnchangedMediaAndResamplesTheRest) {
  SessionBuilder builder;
  const std::uint64_t same = builder.add_media({constant(4800, 0.5f)}, 48000);
  const std::uint64_t other =
      builder.add_media({dsp::testing::sine(1000.0, 0.5, 44100, 44100)}, 44100);
  builder.add_track();
  builder.add_clip(0, same, 0, 4800);
  builder.add_clip(0, other, 10000, 48000);
  const MixGraph graph = builder.compile();
  // Compares addresses, not samples: media already at the graph's rate, with no stretch or pitch,
  // is played from the decoded buffer itself and not from a copy.
  EXPECT_EQ(graph.tracks[0].clips[0].source.get(), builder.cache.decoded.at(same).get());
  const auto& converted = graph.tracks[0].clips[1].source;
  EXPECT_EQ(converted->sample_rate, 48000u);
  // 44100 frames at 44.1 kHz last one second, hence about 48000 at 48 kHz; two frames are allowed
  // for rounding in the resampler.
  EXPECT_NEAR(static_cast<double>(converted->frames()), 48000.0, 2.0);
  // Tells real resampling from a mere change of the rate field: untouched samples read at 48 kHz
  // would put the tone near 1088 Hz, which is inside the scanned band and would fail here.
  EXPECT_NEAR(strongest_frequency(converted->channels[0], 48000.0, 1000.0), 1000.0, 2.0);
  // Just the resampled media has an entry; the shared one is reached through `decoded` and gets no
  // key in `prepared`.
  ASSERT_EQ(builder.cache.prepared.size(), 1u);
  EXPECT_EQ(builder.cache.prepared.begin()->first.media_id, other);
}

TEST(PreparedAudio, RefusesStretchAndPitchOutOfRange) {
  struct Row {
    double stretch;
    float pitch;
    const char* message;
  };
  // Comparisons with NaN are false, so a check written as "below the minimum or above the maximum"
  // would let it through; the rows with NaN cover that for both values.
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Row rows[] = {
      {0.05, 0.0f, "invalid request: stretch out of range"},
      {12.0, 0.0f, "invalid request: stretch out of range"},
      {nan, 0.0f, "invalid request: stretch out of range"},
      {1.0, 40.0f, "invalid request: pitch out of range"},
      {1.0, -36.5f, "invalid request: pitch out of range"},
      {1.0, std::numeric_limits<float>::quiet_NaN(), "invalid request: pitch out of range"},
  };
  for (const Row& row : rows) {
    // A new cache for each row, so that the emptiness check below speaks for this row alone.
    audio::MediaCache::Maps cache;
    const auto decoded = std::make_shared<const dsp::AudioBuffer>(
        dsp::AudioBuffer{{constant(4800, 0.5f)}, 48000});
    const auto prepared = prepare_clip_audio(cache, 1, decoded, 48000, row.stretch, row.pitch);
    ASSERT_FALSE(prepared) << row.stretch << " " << row.pitch;
    EXPECT_EQ(prepared.error().message(), row.message);
    // A refusal must leave no entry behind, or a later lookup under the same key could find one.
    EXPECT_TRUE(cache.prepared.empty());
  }
  // The edges are in range.
  audio::MediaCache::Maps cache;
  const auto decoded = std::make_shared<const dsp::AudioBuffer>(
      dsp::AudioBuffer{{dsp::testing::sine(440.0, 0.5, 48000, 4800)}, 48000});
  // 4800 frames × 0.1 = 480, and × 10 = 48000 on the next line. The pitch limits of ±36 semitones,
  // three octaves, are tried with them and leave the lengths alone.
  EXPECT_EQ(prepare_clip_audio(cache, 1, decoded, 48000, 0.1, 36.0f).value()->frames(), 480u);
  EXPECT_EQ(prepare_clip_audio(cache, 1, decoded, 48000, 10.0, -36.0f).value()->frames(), 48000u);
}

TEST(PreparedAudio, ACompileRefusesAClipOutOfRange) {
  for (const double stretch : {0.05, 12.0}) {
    SessionBuilder builder;
    const std::uint64_t media = builder.add_media({constant(4800, 0.5f)}, 48000);
    builder.add_track();
    builder.add_clip(0, media, 0, 4800).stretch = stretch;
    // Calls MixGraph::compile directly because the failure itself is wanted here, whereas the
    // builder's compile hands back a finished graph.
    const auto graph = MixGraph::compile(builder.session, builder.cache, 48000, 1024);
    ASSERT_FALSE(graph);
    // The compile must report exactly the error that validating the session with default limits
    // gives, so that a caller sees one wording whichever check comes first.
    EXPECT_EQ(graph.error(), builder.session.validate(session::SessionLimits{}).error());
  }
}

// A compile makes the clips' audio side by side; each copy is the one a
// clip-by-clip preparation makes, made once however many clips share it.
TEST(PreparedAudio, MakesSharedCopiesOnceAndAsOneAtATime) {
  SessionBuilder builder;
  std::vector<std::uint64_t> media;
  for (int m = 0; m < 4; ++m) {
    // Media 0 and 2 are at 44.1 kHz and need a copy even when unchanged; media 1 and 3 are at 48
    // kHz and need one just for a stretch or pitch.
    const std::uint32_t rate = m % 2 == 0 ? 44100 : 48000;
    media.push_back(builder.add_media({dsp::testing::sine(300.0 + 100.0 * m, 0.5, rate, 9000)}, rate));
  }
  const std::pair<double, float> changes[] = {{1.0, 0.0f}, {1.5, 0.0f}, {0.8, 3.0f}};
  for (std::size_t t = 0; t < 6; ++t) {
    builder.add_track();
    for (std::size_t c = 0; c < 3; ++c) {
      // Walking media by t + c and changes by t * c makes combinations repeat across tracks. The
      // 18 clips come to 8 different copies, shared by 13 clips, while the other 5 play decoded
      // audio. Track 1, clip 2 and track 2, clip 1, for example, both want media 3 at stretch 0.8
      // and pitch 3.
      session::Clip& clip = builder.add_clip(t, media[(t + c) % media.size()], c * 20000, 12000);
      std::tie(clip.stretch, clip.pitch_semitones) = changes[(t * c) % 3];
    }
  }
  const MixGraph graph = builder.compile();

  std::set<audio::PreparedKey> wanted;
  for (const session::Track& track : builder.session.tracks) {
    for (const session::Clip& clip : track.clips) {
      // The condition under which a clip plays the decoded buffer: no stretch, no pitch and the
      // graph's rate. Such a clip gets no key, so counting it would make the sizes below differ.
      const bool same = clip.stretch == 1.0 && clip.pitch_semitones == 0.0f &&
                        builder.cache.decoded.at(clip.media)->sample_rate == 48000;
      if (!same) wanted.insert({clip.media, 48000, clip.stretch, clip.pitch_semitones});
    }
  }
  // Keeps the test meaningful if the tables above are edited: with few distinct copies there would
  // be little to make side by side.
  ASSERT_GT(wanted.size(), 4u);
  ASSERT_EQ(builder.cache.prepared.size(), wanted.size());
  for (const auto& [key, audio] : builder.cache.prepared) {
    EXPECT_TRUE(wanted.contains(key));
    // An empty cache forces this copy to be made afresh, so that it cannot be the very buffer it
    // is compared with.
    audio::MediaCache::Maps alone;
    const auto made = prepare_clip_audio(alone, key.media_id, builder.cache.decoded.at(key.media_id),
                                         key.sample_rate, key.stretch, key.pitch_semitones);
    ASSERT_TRUE(made);
    // Exact equality of all samples, without a tolerance: neither the order nor the thread in
    // which copies are made may influence them.
    EXPECT_EQ((*made)->channels, audio->channels) << key.media_id << " " << key.stretch;
  }
  for (std::size_t t = 0; t < graph.tracks.size(); ++t) {
    for (std::size_t c = 0; c < graph.tracks[t].clips.size(); ++c) {
      const session::Clip& clip = builder.session.tracks[t].clips[c];
      const auto found =
          builder.cache.prepared.find({clip.media, 48000, clip.stretch, clip.pitch_semitones});
      // Without a prepared entry the clip must point at the decoded buffer; with one, at that
      // entry, so clips with equal keys end up on the same address.
      const dsp::AudioBuffer* expected = found == builder.cache.prepared.end()
                                             ? builder.cache.decoded.at(clip.media).get()
                                             : found->second.get();
      EXPECT_EQ(graph.tracks[t].clips[c].source.get(), expected) << t << " " << c;
    }
  }
}

TEST(PreparedAudio, ShiftsPitchAndKeepsTheLength) {
  SessionBuilder builder;
  const std::uint64_t media =
      builder.add_media({dsp::testing::sine(1000.0, 0.5, 48000, 48000)}, 48000);
  builder.add_track();
  // Twelve semitones are one octave, a factor of 2, so the 1000 Hz tone should come out at 2000
  // Hz.
  builder.add_clip(0, media, 0, 48000).pitch_semitones = 12.0f;
  const MixGraph graph = builder.compile();
  const dsp::AudioBuffer& shifted = *graph.tracks[0].clips[0].source;
  // Pitch alone must not change the duration. Raising the pitch by plain resampling would halve
  // this to 24000 frames.
  EXPECT_EQ(shifted.frames(), 48000u);
  const double peak = strongest_frequency(shifted.channels[0], 48000.0, 2000.0);
  // 40 Hz is 2 % of 2000 Hz, about a third of a semitone: wide enough for a pitch shifter's
  // smearing, narrow enough to catch a shift that is one semitone off.
  EXPECT_NEAR(peak, 2000.0, 40.0);
}

TEST(PreparedAudio, KeepsOnlyWhatTheLatestGraphPlays) {
  SessionBuilder builder;
  const std::uint64_t media =
      builder.add_media({dsp::testing::sine(300.0, 0.5, 48000, 24000)}, 48000);
  builder.add_track();
  // The sample-for-sample comparison at the end needs the mix to pass the clip at its own level,
  // which a law that lowers the centre would prevent.
  builder.track(0).strip.pan_law = session::PanLaw::Balance;
  builder.add_clip(0, media, 0, 36000).stretch = 1.5;
  // Another session's entry stays whatever this one does.
  builder.cache.prepared[{999, 48000, 3.0, 0.0f}] = builder.cache.decoded.at(media);

  MixGraph first = builder.compile();
  ASSERT_EQ(builder.cache.prepared.size(), 2u);
  // This plain pointer stays valid after the cache drops its entry, because `first` shares
  // ownership of the buffer and lives to the end of the test.
  const dsp::AudioBuffer* at_one_and_a_half = first.tracks[0].clips[0].source.get();
  MixGraph again = builder.compile();
  EXPECT_EQ(builder.cache.prepared.size(), 2u);  // reused, not made twice
  EXPECT_EQ(again.tracks[0].clips[0].source.get(), at_one_and_a_half);

  builder.track(0).clips.edit(0).stretch = 1.6;
  MixGraph second = builder.compile();
  ASSERT_EQ(builder.cache.prepared.size(), 2u);
  // The compile with 1.6 adds its own copy and drops the one for 1.5, so the count stays at 2:
  // this clip's entry and the other session's.
  EXPECT_TRUE(builder.cache.prepared.contains({media, 48000, 1.6, 0.0f}));
  EXPECT_TRUE(builder.cache.prepared.contains({999, 48000, 3.0, 0.0f}));
  EXPECT_FALSE(builder.cache.prepared.contains({media, 48000, 1.5, 0.0f}));

  // The first graph still plays its own stretch.
  const auto out = mix(first, 0, 36000);
  // Stretched by 1.5 the 24000 frames fill the clip's 36000 exactly, so 35999 is the last frame of
  // both the clip and its copy.
  for (const std::size_t i : {0u, 1000u, 20000u, 35999u}) {
    ASSERT_EQ(out[0][i], at_one_and_a_half->channels[0][i]) << i;
  }
}

TEST(PreparedAudio, AMixdownAtAnotherRateKeepsThePlaybackGraphsCopies) {
  SessionBuilder builder;
  const std::uint64_t media =
      builder.add_media({dsp::testing::sine(300.0, 0.5, 48000, 24000)}, 48000);
  builder.add_track();
  builder.add_clip(0, media, 0, 36000).stretch = 1.5;

  // Playback at 44.1 kHz and the mixdown at 48 kHz share one cache; the rate in the key keeps
  // their copies apart.
  const MixGraph playback = builder.compile(44100);
  ASSERT_TRUE(builder.cache.prepared.contains({media, 44100, 1.5, 0.0f}));
  const dsp::AudioBuffer* device_rate_copy = playback.tracks[0].clips[0].source.get();

  // From here on the session no longer asks for 1.5, yet the playback graph still plays it. The
  // mixdown's compile may therefore drop stale entries at its own rate, 48000, but has to leave
  // those at 44100.
  builder.track(0).clips.edit(0).stretch = 1.6;
  const MixGraph mixdown = builder.compile(48000);
  EXPECT_TRUE(builder.cache.prepared.contains({media, 48000, 1.6, 0.0f}));
  ASSERT_TRUE(builder.cache.prepared.contains({media, 44100, 1.5, 0.0f}));
  EXPECT_EQ(builder.cache.prepared.at({media, 44100, 1.5, 0.0f}).get(), device_rate_copy);

  // A graph at the same rate still drops what it no longer plays.
  const MixGraph next_playback = builder.compile(44100);
  // Compiling at 44.1 kHz again replaces the playback copy: the entry for 1.5 goes, while the
  // mixdown's entry at 48 kHz survives in its turn.
  EXPECT_FALSE(builder.cache.prepared.contains({media, 44100, 1.5, 0.0f}));
  EXPECT_TRUE(builder.cache.prepared.contains({media, 48000, 1.6, 0.0f}));
}

TEST(TimeStretch, GivesExactlyTheFramesAsked) {
  // No channels at all: nothing can be stretched, so the result has no channels either, whatever
  // length is asked, but keeps the rate.
  const dsp::AudioBuffer none{{}, 48000};
  const auto empty = dsp::time_stretch_buffer(none, 1000, 0.0f);
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->channels.empty());
  EXPECT_EQ(empty->sample_rate, 48000u);

  // Two channels without frames are another case: the length asked for is met with zeros in each
  // channel.
  const dsp::AudioBuffer zero_length{{{}, {}}, 44100};
  const auto silence = dsp::time_stretch_buffer(zero_length, 300, 0.0f);
  ASSERT_TRUE(silence);
  ASSERT_EQ(silence->channels.size(), 2u);
  EXPECT_EQ(silence->channels[1], std::vector<float>(300, 0.0f));

  const dsp::AudioBuffer tone{{dsp::testing::sine(500.0, 0.5, 48000, 10000)}, 48000};
  // Half the length, a single frame more and an uneven factor of about 3.13. The count has to be
  // exact, since a copy one frame short or long would not fit the length asked.
  for (const std::size_t frames : {5000u, 10001u, 31337u}) {
    EXPECT_EQ(dsp::time_stretch_buffer(tone, frames, 0.0f).value().frames(), frames);
  }
}

TEST(TimeStretch, AudioTooShortEndsTheCompileAndKeepsEarlierEntries) {
  SessionBuilder builder;
  const std::uint64_t tone =
      builder.add_media({dsp::testing::sine(440.0, 0.5, 48000, 4800)}, 48000);
  // One frame at stretch 0.1 gives 0.1 frames, which rounds to none. The stretch itself is within
  // its limits, so this failure comes from preparing the audio and not from the range check.
  const std::uint64_t blip = builder.add_media({constant(1, 0.5f)}, 48000);
  builder.add_track();
  builder.add_track();
  builder.add_clip(0, tone, 0, 9600).stretch = 2.0;
  builder.add_clip(1, blip, 0, 1).stretch = 0.1;  // squeezed to no frames at all
  const auto graph = MixGraph::compile(builder.session, builder.cache, 48000, 1024);
  ASSERT_FALSE(graph);
  EXPECT_EQ(graph.error().message(), "invalid request: audio too short to stretch");
  // The tone's copy of 9600 frames, wanted by the first track, stays in the cache although the
  // compile failed, so a later compile can use it.
  EXPECT_EQ(builder.cache.prepared.size(), 1u);
}

}  // namespace
}  // namespace sound_app::engine
