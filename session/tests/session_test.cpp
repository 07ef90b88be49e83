/*
 * Checks whole sessions: that a stored fixture survives reading and writing byte for byte, that
 * Session::from_value refuses bad input and sets the id counter, and that clones share their data
 * until edited. Plain deserialize takes the JSON as it stands, while from_value also applies
 * limits and raises next_id. The clone tests build sessions in memory and compare handles to see
 * which records are shared; the last one edits and drops clones on several threads.
 */
#include "session/session.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "session/tests/json_test_support.h"

namespace sound_app::session {
namespace {

using testing::json_text;
using testing::parse_json;

// Without ORV_SOURCE_DIR the path is relative to the working directory. Binary mode keeps line
// endings as stored, which the byte comparison needs. A file that cannot be opened records a
// failure and yields an empty string.
std::string fixture_text(std::string_view name) {
  const char* source = std::getenv("ORV_SOURCE_DIR");
  const std::string path =
      std::string(source ? source : ".") + "/session/tests/fixtures/" + std::string(name);
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file.good()) << path;
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The added newline matches the one that ends the stored fixture.
std::string pretty(const Json& value) { return *base::json::to_text(value, 2) + "\n"; }

TEST(Session, RichFixtureWritesBackByteForByte) {
  const std::string stored = fixture_text("rich_session.json");
  auto read = Session::deserialize(parse_json(stored));
  ASSERT_TRUE(read.has_value()) << read.error().text();
  const std::string written = pretty(*read->serialize());
  EXPECT_EQ(written, stored);

  auto again = Session::deserialize(parse_json(written));
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(pretty(*again->serialize()), stored);

  // The fixture is a valid session; reading it through the checks keeps it as is.
  auto checked = Session::from_value(parse_json(stored));
  // The output must still equal the stored text, so the fixture's next_id has to be above every id
  // in it already; otherwise from_value would raise it and the comparison would fail.
  ASSERT_TRUE(checked.has_value()) << checked.error().message();
  EXPECT_EQ(pretty(*checked->serialize()), stored);
}

// Unknown keys keep the order they were read in: zeta stays ahead of alpha, where sorting would
// swap them. Both move behind next_id, even though zeta came before sample_rate in the input.
TEST(Session, UnknownSessionKeysFollowNextIdInOrder) {
  auto read = Session::deserialize(
      parse_json(R"({"zeta": "text", "sample_rate": 8000, "alpha": {"k": [1]}})"));
  ASSERT_TRUE(read.has_value());
  const std::string written = json_text(*read->serialize());
  EXPECT_TRUE(written.ends_with(R"("next_id":0,"zeta":"text","alpha":{"k":[1]}})")) << written;
}

std::string from_value_outcome(std::string_view literal) {
  auto session = Session::from_value(parse_json(literal));
  if (!session) return session.error().message();
  return "next_id " + std::to_string(session->next_id);
}

std::string session_with_ids(std::uint64_t track_id, std::uint64_t next_id) {
  return fmt::format(
      R"({{"sample_rate": 48000, "tracks": [{{"id": {}, "name": "a", "channels": 1}}], "next_id": {}}})",
      track_id, next_id);
}

// The counter ends as the larger of the stored next_id and the highest id plus one: id 3 with
// next_id 50 gives 50, and a clip with id 90 inside a track gives 91. The ceiling is
// 9223372036854775807, the largest signed 64-bit value. A track id one below it still fits, since
// the counter lands exactly on the ceiling; an id equal to it leaves no room and is refused.
TEST(Session, FromValueChecksAndRaisesTheIdCounter) {
  const std::string many_tracks = [] {
    std::string tracks;
    for (int i = 0; i < 513; ++i) {
      tracks += fmt::format(R"({}{{"id": {}, "name": "t", "channels": 1}})", i ? "," : "", i + 1);
    }
    return R"({"sample_rate": 48000, "tracks": [)" + tracks + "]}";
  }();
  const std::pair<std::string, std::string> cases[] = {
      {session_with_ids(9223372036854775806u, 5), "next_id 9223372036854775807"},
      {session_with_ids(9223372036854775807u, 5), "damaged: ids near the end of the range"},
      {session_with_ids(3, 9223372036854775807u), "next_id 9223372036854775807"},
      {session_with_ids(3, 9223372036854775808u), "damaged: ids near the end of the range"},
      {session_with_ids(3, 18446744073709551615u), "damaged: ids near the end of the range"},
      {session_with_ids(3, 50), "next_id 50"},
      {R"({"sample_rate": 48000})", "next_id 1"},
      {R"({"sample_rate": 48000, "buses": [{"id": 40, "name": "b"}],
          "media": [{"id": 70, "path": "/x", "fingerprint": [0, 0, "af1349b9f5f9a1a6a0404dea36dcc9499bcb25c9adc112b7cc9a93cae41f3262"]}],
          "tracks": [{"id": 2, "name": "t", "channels": 1,
                      "clips": [{"id": 90, "name": "c", "media": 70, "start": 0, "offset": 0, "length": 1}]}]})",
       "next_id 91"},
      {R"([1, 2])", "damaged: damaged audio data: invalid type: sequence, expected struct Session"},
      {R"({"sample_rate": 999})", "over a limit: sample rate 999 Hz"},
      {many_tracks, "over a limit: too many tracks"},
      {R"({"sample_rate": 48000, "tracks": [{"id": 1, "name": "a", "channels": 3}]})",
       "damaged: damaged audio data: tracks are mono or stereo"},
      {R"({"sample_rate": 48000, "tracks": [{"id": 1, "name": "a"}]})",
       "damaged: damaged audio data: missing field `channels`"},
  };
  for (const auto& [literal, outcome] : cases) {
    // The literal is cut to 200 characters because the one with 513 tracks would flood the failure
    // output.
    EXPECT_EQ(from_value_outcome(literal), outcome) << literal.substr(0, 200);
  }
}

// The parser itself refuses the duplicate key, before any Session code sees the value.
TEST(Session, FromValueNamesTheParsePositionOfADamagedText) {
  auto parsed = base::json::parse(R"({"sample_rate": 1, "sample_rate": 2})");
  ASSERT_FALSE(parsed.has_value());
  EXPECT_TRUE(parsed.error().text().starts_with("duplicate field `sample_rate` at line 1 column"))
      << parsed.error().text();
}

// Ids come from the session's own counter, so tracks and clips never share one. Each track is
// filled before it is pushed, as the list stores a copy.
Session session_of_tracks(int tracks, int clips_each) {
  Session session = Session::create(48000);
  for (int t = 0; t < tracks; ++t) {
    Track track;
    track.id = *session.take_next_id();
    track.name = "track";
    for (int c = 0; c < clips_each; ++c) {
      Clip clip;
      clip.id = *session.take_next_id();
      track.clips.push_back(clip);
    }
    session.tracks.push_back(track);
  }
  return session;
}

TEST(Session, CloneSharesEverythingUntilAnEditCopiesWhatItTouches) {
  const Session original = session_of_tracks(3, 4);
  Session edited = original.clone();
  EXPECT_TRUE(edited.tracks.same_list(original.tracks));
  EXPECT_TRUE(edited.buses.same_list(original.buses));
  EXPECT_TRUE(edited.media.same_list(original.media));
  EXPECT_TRUE(edited.markers.same_list(original.markers));

  // Copies along one path only: the track list, track 1, its clip list and clip 2. The checks
  // below confirm that the neighbours at both levels are still the same objects.
  edited.tracks.edit(1).clips.edit(2).gain_db = -3.0f;

  EXPECT_FALSE(edited.tracks.same_list(original.tracks));
  EXPECT_EQ(original.tracks[1].clips[2].gain_db, 0.0f);
  EXPECT_EQ(edited.tracks.handle(0), original.tracks.handle(0));
  EXPECT_EQ(edited.tracks.handle(2), original.tracks.handle(2));
  EXPECT_NE(edited.tracks.handle(1), original.tracks.handle(1));
  for (std::size_t c : {0u, 1u, 3u}) {
    EXPECT_EQ(edited.tracks[1].clips.handle(c), original.tracks[1].clips.handle(c));
  }
  EXPECT_NE(edited.tracks[1].clips.handle(2), original.tracks[1].clips.handle(2));
}

// Each thread owns one clone, edits it, then clones it again and edits the last clip of the last
// track. The inner clone is released on that thread, so holders of the shared records come and go
// concurrently while original must stay unchanged.
TEST(Session, ClonesReleasedOnSeveralThreadsAtOnce) {
  const Session original = session_of_tracks(8, 50);
  std::vector<Session> clones(16, original.clone());
  std::vector<std::thread> threads;
  for (Session& clone : clones) {
    threads.emplace_back([session = std::move(clone)]() mutable {
      session.tracks.edit(0).name = "mine";
      Session inner = session.clone();
      inner.tracks.edit(7).clips.edit(49).muted = true;
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(original.tracks[0].name, "track");
  EXPECT_FALSE(original.tracks[7].clips[49].muted);
}

}  // namespace
}  // namespace sound_app::session
