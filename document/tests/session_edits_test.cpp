/*
 * Exercises the functions that edit a session in place or build a ready-made one. Most tests start
 * from one_track or small_session, call one edit and then compare clip positions, fades, ids and
 * the id counter with worked values. Several keep a copy taken before the edit, to show that lists
 * are shared until changed and that the copy keeps its contents. The tests that depend on track
 * names set the interface language first, because those names follow it.
 */
#include "document/edits/session_edits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "document/tests/document_fixtures.h"
#include "texts/language.h"

namespace sound_app::document {
namespace {

using namespace testing;
using session::Clip;
using session::Fade;
using session::FadeShape;
using session::Session;
using session::TrackKind;

struct Placed {
  std::uint64_t id;
  std::uint64_t start;
  friend bool operator==(const Placed&, const Placed&) = default;
};

// Reduces a track to ids and starts in list order, so one comparison checks which clips remain,
// where they are and how they are sorted.
std::vector<Placed> placed(const session::Track& track) {
  std::vector<Placed> result;
  for (const Clip& c : track.clips) result.push_back({c.id, c.start});
  return result;
}

// Media 1 and track 1 are in place and the counter stands at 100, far from the small ids the tests
// hand out, so an id of 100 or more in a result must be newly taken. The session and its media
// both run at 48000, so offsets need no conversion unless a test changes a rate.
Session one_track(std::vector<Clip> clips) {
  Session session = Session::create(48000);
  session::MediaRef media;
  media.id = 1;
  media.sample_rate = 48000;
  session.media.push_back(media);
  session.tracks.push_back(track(1, std::move(clips)));
  session.next_id = 100;
  return session;
}

TEST(SplitClipTest, SplitsOnlyStrictlyInside) {
  // The clip covers 1000 up to 2000. Both edges are refused, since a cut there would leave an
  // empty part, and so are points outside. A refused split must not use up an id.
  for (const std::uint64_t at : {std::uint64_t{1000}, std::uint64_t{2000}, std::uint64_t{5}, std::uint64_t{9000}}) {
    Session session = one_track({clip(7, 1000, 1000)});
    EXPECT_EQ(split_clip(session, 7, at), std::nullopt) << at;
    EXPECT_EQ(session.next_id, 100u);
    EXPECT_EQ(session.tracks[0].clips.size(), 1u);
  }
  Session session = one_track({clip(7, 1000, 1000)});
  EXPECT_EQ(split_clip(session, 99, 1500), std::nullopt);
}

TEST(SplitClipTest, TheRightPartStartsLaterInTheMedia) {
  Session session = one_track({clip(7, 1000, 3000)});
  // The media has twice the session's rate, so one session frame is two media frames. The cut lies
  // 1000 frames into the clip, and the right part starts at offset 10 + 1000 x 2 = 2010.
  session.media.edit(0).sample_rate = 96000;
  {
    Clip& c = session.tracks.edit(0).clips.edit(0);
    c.offset = 10;
    c.fade_in = Fade{1500, FadeShape::Linear};
    c.fade_out = Fade{300, FadeShape::SCurve};
  }
  ASSERT_EQ(split_clip(session, 7, 2000), std::optional<std::uint64_t>(100));
  EXPECT_EQ(session.next_id, 101u);
  const auto& clips = session.tracks[0].clips;
  ASSERT_EQ(clips.size(), 2u);
  EXPECT_EQ(clips[0].length, 1000u);
  // The fade-in stays with the left part at its full 1500 although that part is now 1000 long: a
  // split does not refit fades. The two sides of the cut get fades of length 0, and the old
  // fade-out goes to the right part.
  EXPECT_EQ(clips[0].fade_in, (Fade{1500, FadeShape::Linear}));
  EXPECT_EQ(clips[0].fade_out, (Fade{0, FadeShape::EqualPower}));
  EXPECT_EQ(clips[1].id, 100u);
  EXPECT_EQ(clips[1].start, 2000u);
  EXPECT_EQ(clips[1].offset, 2010u);
  EXPECT_EQ(clips[1].length, 2000u);
  EXPECT_EQ(clips[1].fade_in, (Fade{0, FadeShape::EqualPower}));
  EXPECT_EQ(clips[1].fade_out, (Fade{300, FadeShape::SCurve}));
}

TEST(SplitClipTest, ANegativeOrNaNStretchProductCountsAsZero) {
  Session session = one_track({clip(7, 0, 100)});
  // 50 frames times NaN is NaN, which has no meaning as an unsigned offset; the right part must
  // then begin at 0 in the media.
  session.tracks.edit(0).clips.edit(0).stretch = std::numeric_limits<double>::quiet_NaN();
  ASSERT_TRUE(split_clip(session, 7, 50).has_value());
  EXPECT_EQ(session.tracks[0].clips[1].offset, 0u);
}

TEST(AddClipTest, TakesAnIdEvenForAMissingTrack) {
  Session session = one_track({clip(7, 500, 1000)});
  // Track 5 does not exist, yet the counter moves from 100 to 101, because the id is taken before
  // the track is looked up.
  EXPECT_EQ(add_clip(session, 5, 1, "lost", 0, 10), std::nullopt);
  EXPECT_EQ(session.next_id, 101u);
  // Id 0 is not given out: with the counter at 0 the clip gets 1 and the counter goes on to 2.
  session.next_id = 0;
  ASSERT_EQ(add_clip(session, 0, 1, "first", 400, 200), std::optional<std::uint64_t>(1));
  EXPECT_EQ(session.next_id, 2u);
  const auto& clips = session.tracks[0].clips;
  // The new clip is listed before clip 7 because it starts earlier, so a track's clips stay sorted
  // by start.
  EXPECT_EQ(placed(session.tracks[0]), (std::vector<Placed>{{1, 400}, {7, 500}}));
  EXPECT_EQ(clips[0].name, "first");
  EXPECT_EQ(clips[0].stretch, 1.0);
  // The new clip overlaps the old one by 100 frames.
  EXPECT_EQ(clips[0].fade_out, (Fade{100, FadeShape::EqualPower}));
  EXPECT_EQ(clips[1].fade_in, (Fade{100, FadeShape::EqualPower}));
}

// The expected lengths go by position in the list, not by start. In the nested case the overlap
// ends with the inner clip, at 500, and so is 500 - 200 = 300 long. Clips that only touch, at
// frame 100, get no fade. The row out of order shows that the later clip fades in even when it is
// listed first.
TEST(CrossfadeTest, OverlapsFadeIntoEachOtherInTheTracksShape) {
  struct Case {
    const char* name;
    std::vector<Clip> clips;
    std::vector<std::uint64_t> fade_in;
    std::vector<std::uint64_t> fade_out;
  };
  const std::vector<Case> cases = {
      {"100 frames of overlap", {clip(1, 0, 1000), clip(2, 900, 1000)}, {0, 100}, {100, 0}},
      {"one inside another", {clip(1, 0, 1000), clip(2, 200, 300)}, {0, 300}, {300, 0}},
      {"apart", {clip(1, 0, 100), clip(2, 100, 100)}, {0, 0}, {0, 0}},
      {"out of order", {clip(2, 900, 1000), clip(1, 0, 1000)}, {100, 0}, {0, 100}},
  };
  for (const Case& c : cases) {
    session::Track t = track(1, c.clips);
    update_crossfades(t, FadeShape::Logarithmic);
    for (std::size_t i = 0; i < c.clips.size(); ++i) {
      EXPECT_EQ(t.clips[i].fade_in.length, c.fade_in[i]) << c.name << " clip " << i;
      EXPECT_EQ(t.clips[i].fade_out.length, c.fade_out[i]) << c.name << " clip " << i;
      // A shape is checked only where there is an overlap.
      if (c.fade_in[i] != 0) {
        EXPECT_EQ(t.clips[i].fade_in.shape, FadeShape::Logarithmic);
      }
    }
  }
}

// Removing clip 2 takes out 500 frames from 1000 on. Clips that start at 1000 or later move back
// by 500, including clip 3, which starts at the same frame, and clip 4, which lay inside the
// removed span: 1200 becomes 700. Clip 1 starts earlier and stays.
TEST(RemoveClipsTest, RippleMovesEveryLaterClipOfTheTrackByTheRemovedLength) {
  Session session = one_track(
      {clip(1, 200, 100), clip(2, 1000, 500), clip(3, 1000, 400), clip(4, 1200, 100),
       clip(5, 3000, 100)});
  session.tracks.push_back(track(9, {clip(6, 3000, 100)}));
  const std::vector<std::uint64_t> ids = {2};
  remove_clips(session, ids, true);
  EXPECT_EQ(placed(session.tracks[0]),
            (std::vector<Placed>{{1, 200}, {3, 500}, {4, 700}, {5, 2500}}));

  // Clip 7 would land at 300 - 500, below zero, so it stops at 0 instead of wrapping round to a
  // huge unsigned start.
  Session near_zero = one_track({clip(2, 100, 500), clip(7, 300, 10)});
  remove_clips(near_zero, ids, true);
  EXPECT_EQ(placed(near_zero.tracks[0]), (std::vector<Placed>{{7, 0}}));
  // Ripple stays within the track of the removed clip, so clip 6 on the other track has not moved.
  EXPECT_EQ(placed(session.tracks[1]), (std::vector<Placed>{{6, 3000}}));

  Session still = one_track({clip(2, 1000, 500), clip(5, 3000, 100)});
  remove_clips(still, ids, false);
  EXPECT_EQ(placed(still.tracks[0]), (std::vector<Placed>{{5, 3000}}));
}

TEST(RemoveClipsTest, PrunesMediaNoClipUsesAndOnlyThen) {
  Session session = one_track({clip(1, 0, 10, 1), clip(2, 20, 10, 2)});
  session::MediaRef second;
  second.id = 2;
  session.media.push_back(second);
  const Session before = session.clone();

  // Both media are in use, so there is nothing to prune and the list must still be the one shared
  // with the clone. Touching it anyway would make a needless copy.
  prune_unused_media(session);
  EXPECT_TRUE(session.media.same_list(before.media));

  // Id 77 matches no clip and is passed over. Removing clip 2 leaves media 2 without a user, so
  // remove_clips prunes it too, while the earlier clone keeps both entries.
  const std::vector<std::uint64_t> ids = {2, 77};
  remove_clips(session, ids, false);
  ASSERT_EQ(session.media.size(), 1u);
  EXPECT_EQ(session.media[0].id, 1u);
  EXPECT_EQ(before.media.size(), 2u);
}

// The clip is 1000 frames long and begins with a fade-out of 500. In the first row a fade-in of
// 800 leaves room for 200, so the fade-out shrinks although it was not set. In the second the
// fade-in is cut to 1000 and nothing is left for the fade-out. The call also brings the gain into
// -60 to 24.
TEST(SetClipFadesTest, FitsFadesIntoTheClipFadeInFirst) {
  struct Case {
    bool set_in;
    std::uint64_t in;
    bool set_out;
    std::uint64_t out;
    float gain;
    std::uint64_t expected_in;
    std::uint64_t expected_out;
    float expected_gain;
  };
  const std::vector<Case> cases = {
      {true, 800, false, 0, 0.0f, 800, 200, 0.0f},
      {true, 5000, true, 5000, 30.0f, 1000, 0, 24.0f},
      {false, 0, true, 300, -90.0f, 0, 300, -60.0f},
  };
  for (const Case& c : cases) {
    Session session = one_track({clip(1, 0, 1000)});
    {
      Clip& target = session.tracks.edit(0).clips.edit(0);
      target.fade_out.length = 500;
      target.gain_db = c.gain;
    }
    set_clip_fades(session, 1, c.set_in, c.in, c.set_out, c.out);
    const Clip& result = session.tracks[0].clips[0];
    EXPECT_EQ(result.fade_in.length, c.expected_in);
    EXPECT_EQ(result.fade_out.length, c.expected_out);
    EXPECT_EQ(result.gain_db, c.expected_gain);
  }
  // A NaN gain passes through the range limit unchanged and is not replaced by a bound.
  Session nan_gain = one_track({clip(1, 0, 1000)});
  nan_gain.tracks.edit(0).clips.edit(0).gain_db = std::numeric_limits<float>::quiet_NaN();
  set_clip_fades(nan_gain, 1, true, 10, false, 0);
  EXPECT_TRUE(std::isnan(nan_gain.tracks[0].clips[0].gain_db));
}

TEST(AddMediaTest, ReusesAnEntryWithTheSameContents) {
  Session session = Session::create(48000);
  session::MediaRef a;
  a.id = 4;
  a.fingerprint.size = 10;
  a.fingerprint.hash[0] = 1;
  EXPECT_EQ(add_media(session, a), 4u);
  session::MediaRef same = a;
  same.id = 5;
  // The fingerprint decides, not the id: the caller gets 4 back and must use that in its clips,
  // since 5 never enters the list.
  EXPECT_EQ(add_media(session, same), 4u);
  session::MediaRef empty;
  empty.id = 6;
  EXPECT_EQ(add_media(session, empty), 6u);
  // Two default fingerprints are equal, but they say nothing about the contents, so such entries
  // are not merged.
  session::MediaRef empty_again;
  empty_again.id = 7;
  EXPECT_EQ(add_media(session, empty_again), 7u);
  EXPECT_EQ(session.media.size(), 3u);
}

// The last argument is the index of the track to insert after. A goes behind track 0, B goes
// behind track 0 as well and pushes A back, and 99 is past the end, so C is appended. The flag
// picks two channels or one, and only the music track B is expected to have ducking.
TEST(AddTrackTest, PlacesAndFillsTheNewTrack) {
  Session session = one_track({});
  EXPECT_EQ(add_track(session, "A", TrackKind::Dialogue, false, 0), std::optional<std::uint64_t>(100));
  EXPECT_EQ(add_track(session, "B", TrackKind::Music, true, 0), std::optional<std::uint64_t>(101));
  EXPECT_EQ(add_track(session, "C", TrackKind::Other, true, 99), std::optional<std::uint64_t>(102));
  std::vector<std::string> names;
  for (const auto& t : session.tracks) names.push_back(t.name);
  EXPECT_EQ(names, (std::vector<std::string>{"Track", "B", "A", "C"}));
  EXPECT_EQ(session.tracks[2].channels, 1u);
  EXPECT_EQ(session.tracks[1].channels, 2u);
  EXPECT_EQ(session.tracks[1].ducking, std::optional<session::Ducking>(session::Ducking{10.0f}));
  EXPECT_FALSE(session.tracks[2].ducking.has_value());
  EXPECT_EQ(session.tracks[3].output, session::Output::master());
}

// The interface language is one value for the whole process. The fixture reads it when it is
// constructed, before a test calls use, and TearDown puts it back so that later tests do not run
// in a language left over from here.
class ReadyMadeSessionTest : public ::testing::Test {
 protected:
  void TearDown() override { l10n::ui_language.store(previous_); }
  void use(l10n::Language language) { l10n::ui_language.store(static_cast<std::uint8_t>(language)); }

  static std::vector<std::string> names(const Session& session) {
    std::vector<std::string> result;
    for (const auto& t : session.tracks) result.push_back(t.name);
    return result;
  }

 private:
  std::uint8_t previous_ = l10n::ui_language.load();
};

// The requested count is held between 1 and 64: 0 gives one track and 100 gives 64. Past the four
// named tracks the name is the number of the track, and ids follow the position from 1.
TEST_F(ReadyMadeSessionTest, DefaultTracks) {
  use(l10n::Language::en);
  EXPECT_EQ(names(with_default_tracks(48000, 0)), (std::vector<std::string>{"Voice"}));
  const Session five = with_default_tracks(48000, 5);
  EXPECT_EQ(names(five),
            (std::vector<std::string>{"Voice", "Voice 2", "Music", "Sound effects", "Track 5"}));
  for (std::size_t i = 0; i < five.tracks.size(); ++i) EXPECT_EQ(five.tracks[i].id, i + 1);
  EXPECT_EQ(five.tracks[2].kind, TrackKind::Music);
  EXPECT_EQ(five.tracks[2].ducking, std::optional<session::Ducking>(session::Ducking{10.0f}));
  EXPECT_EQ(five.tracks[3].kind, TrackKind::Effects);
  EXPECT_EQ(five.tracks[4].kind, TrackKind::Other);
  const Session many = with_default_tracks(48000, 100);
  EXPECT_EQ(many.tracks.size(), 64u);
  EXPECT_EQ(many.tracks.back().name, "Track 64");
}

TEST_F(ReadyMadeSessionTest, PodcastTemplate) {
  use(l10n::Language::en);
  const Session podcast = podcast_template(44100);
  EXPECT_EQ(names(podcast), (std::vector<std::string>{"Host", "Guest", "Music", "Sound effects"}));
  EXPECT_EQ(podcast.next_id, 5u);
  ASSERT_EQ(podcast.markers.size(), 2u);
  EXPECT_EQ(podcast.markers[0].name, "Intro");
  EXPECT_EQ(podcast.markers[0].start, 0u);
  EXPECT_EQ(podcast.markers[1].name, "Interview");
  // Marker positions are in frames, so 30 seconds depend on the rate passed in: 30 x 44100 =
  // 1323000.
  EXPECT_EQ(podcast.markers[1].start, 30u * 44100);
  EXPECT_EQ(podcast.markers[1].length, 0u);
  EXPECT_EQ(podcast.loudness_target, (session::LoudnessTarget{-16.0, -1.0}));
  EXPECT_EQ(podcast.tracks[2].ducking, std::optional<session::Ducking>(session::Ducking{10.0f}));
}

// The ids are fixed: media 1, track 2 and clip 3, with the counter at 10 so that later ids cannot
// meet them. The media keeps its 3 channels while the track is held to 2.
TEST(FromSoundFileTest, WrapsTheSamplesAsOneClip) {
  auto audio = std::make_shared<dsp::AudioBuffer>(ramp_audio(3, 500, 22050));
  const auto [session, cache] = from_sound_file(audio);
  EXPECT_EQ(session.sample_rate, 22050u);
  EXPECT_EQ(session.next_id, 10u);
  ASSERT_EQ(session.tracks.size(), 1u);
  const auto& t = session.tracks[0];
  EXPECT_EQ(t.id, 2u);
  EXPECT_EQ(t.name, "file");
  EXPECT_EQ(t.kind, TrackKind::Other);
  EXPECT_EQ(t.channels, 2u);
  EXPECT_FALSE(t.ducking.has_value());
  ASSERT_EQ(t.clips.size(), 1u);
  EXPECT_EQ(t.clips[0].id, 3u);
  EXPECT_EQ(t.clips[0].media, 1u);
  EXPECT_EQ(t.clips[0].length, 500u);
  ASSERT_EQ(session.media.size(), 1u);
  EXPECT_EQ(session.media[0].id, 1u);
  EXPECT_EQ(session.media[0].channels, 3u);
  EXPECT_EQ(session.media[0].frames, 500u);
  EXPECT_TRUE(session.media[0].path.empty());
  // This compares pointers: the cache holds the very buffer that was passed in, not a copy.
  EXPECT_EQ(cache->lock()->decoded.at(1), audio);
  EXPECT_TRUE(session.validate(session::SessionLimits{}).has_value());

  // An empty buffer still gives a track of one channel and a clip, here of length 0.
  const auto [silent, unused] = from_sound_file(std::make_shared<dsp::AudioBuffer>());
  EXPECT_EQ(silent.tracks[0].channels, 1u);
  EXPECT_EQ(silent.tracks[0].clips[0].length, 0u);
}

TEST(CompressorInsertTest, AppendsTheStandardCompressor) {
  Session session = one_track({});
  // No track has id 42, so nothing is added.
  add_compressor_insert(session, 42);
  EXPECT_TRUE(session.tracks[0].inserts.empty());
  add_compressor_insert(session, 1);
  ASSERT_EQ(session.tracks[0].inserts.size(), 1u);
  const session::Insert& insert = session.tracks[0].inserts[0];
  EXPECT_TRUE(insert.enabled);
  EXPECT_TRUE(insert.automation.empty());
  const auto* compressor = insert.effect.get_if<session::Compressor>();
  ASSERT_NE(compressor, nullptr);
  EXPECT_EQ(*compressor, (session::Compressor{-20.0f, 3.0f, 10.0f, 150.0f, 6.0f, 0.0f}));
}

// The copy shares its lists with the session until one of them changes. A missing id must leave
// them shared, and a successful add must not show up in the copy. Later inserts go behind earlier
// ones.
TEST(TrackInsertTest, GoesOnTheFirstTrackWithTheIdOrNowhere) {
  Session session = small_session();
  const Session before = session;
  const session::Effect gain = session::Gain{-3.0f};
  EXPECT_FALSE(add_track_insert(session, 99, gain));
  EXPECT_TRUE(session.tracks.same_list(before.tracks));  // nothing was copied
  EXPECT_TRUE(add_track_insert(session, 3, gain));
  EXPECT_TRUE(add_track_insert(session, 3, session::Gain{1.0f}));
  EXPECT_TRUE(session.tracks[0].inserts.empty());
  EXPECT_EQ(session.tracks[1].inserts,
            (std::vector<session::Insert>{{gain, true, {}}, {session::Gain{1.0f}, true, {}}}));
  EXPECT_TRUE(before.tracks[1].inserts.empty());
}

// The gain is added to the master volume and the sum is held between -40 and 24: 20 + 6 stops at
// 24 and -38 - 5 stops at -40. Both old limiters go, the disabled one included, and a new one is
// put last, with its first value 0.3 below the target's second: -3 - 0.3. Other inserts keep their
// place.
TEST(MasterLoudnessTest, MovesTheMasterWithinItsRangeAndLeavesOneLimiterLast) {
  const struct {
    float before;
    float gain;
    float after;
  } cases[] = {{-3.0f, 2.5f, -0.5f}, {20.0f, 6.0f, 24.0f}, {-38.0f, -5.0f, -40.0f}};
  for (const auto& c : cases) {
    Session session = small_session();
    session.master.volume_db = c.before;
    session.master_inserts = {{session::Limiter{-6.0f, 3.0f, 50.0f}, true, {}},
                              {session::Gain{1.0f}, true, {}},
                              {session::Limiter{}, false, {}}};
    EXPECT_FLOAT_EQ(match_master_loudness(session, session::LoudnessTarget{-19.0, -3.0}, c.gain), c.after);
    EXPECT_FLOAT_EQ(session.master.volume_db, c.after);
    EXPECT_EQ(session.master_inserts,
              (std::vector<session::Insert>{{session::Gain{1.0f}, true, {}},
                                            {session::Limiter{-3.0f - 0.3f, 0.0f, 100.0f}, true, {}}}));
    EXPECT_EQ(session.loudness_target, (session::LoudnessTarget{-19.0, -3.0}));
  }
}

}  // namespace
}  // namespace sound_app::document
