#include "ai_connect/query_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "base/json/parse.h"
#include "base/json/text_writer.h"
#include "base/json/write.h"
#include "session/effect.h"
#include "texts/lookup.h"
#include "texts/tests/language_guard.h"

namespace sound_app::ai {
namespace {

std::string text_of(const base::json::Value& value) {
  auto text = base::json::to_text(value);
  EXPECT_TRUE(text.has_value());
  return text ? *text : "";
}

// The text of a list, and how many items were written.
using Written = std::pair<std::string, std::size_t>;

Written clips_written(const session::Session& session, std::span<const std::uint64_t> missing, std::size_t limit) {
  base::json::TextWriter out;
  const std::size_t count = write_clip_items(out, session, missing, limit);
  return {std::move(out).take().value_or(""), count};
}

Written markers_written(std::span<const session::Marker> markers, std::size_t limit) {
  base::json::TextWriter out;
  const std::size_t count = write_marker_items(out, markers, 48000, limit);
  return {std::move(out).take().value_or(""), count};
}

session::Clip clip(std::uint64_t id, std::uint64_t media, std::uint64_t start, std::uint64_t length) {
  session::Clip made;
  made.id = id;
  made.name = "take " + std::to_string(id);
  made.media = media;
  made.start = start;
  made.length = length;
  return made;
}

session::Session two_track_session() {
  session::Session session = session::Session::create(48000);
  session::Track voice;
  voice.id = 1;
  voice.name = "<b>Host</b>";
  voice.kind = session::TrackKind::Dialogue;
  voice.strip.volume_db = -3.5f;
  voice.strip.pan = 0.25f;
  voice.strip.solo = true;
  session::Clip first = clip(10, 100, 0, 44'100);
  first.gain_db = 1.5f;
  first.fade_in.length = 24'000;
  first.fade_out.length = 1;
  voice.clips.push_back(first);
  voice.inserts.push_back({session::Effect::with_defaults(session::EffectKind::Gain), false, {}});
  voice.inserts.push_back({session::Effect::with_defaults(session::EffectKind::PitchShift), true, {}});
  session::Track music;
  music.id = 2;
  music.name = "Bed";
  music.kind = session::TrackKind::Music;
  music.strip.mute = true;
  music.ducking = session::Ducking{10.0f};
  music.clips.push_back(clip(11, 101, 48'000, 96'000));
  session.tracks.push_back(voice);
  session.tracks.push_back(music);
  return session;
}

TEST(QueryResults, TracksInSessionOrder) {
  EXPECT_EQ(text_of(track_json_items(two_track_session(), kMaxListItems)),
            R"([{"id":1,"name":"<b>Host</b>","kind":"dialogue","volume_db":-3.5,"pan":0.25,"mute":false,)"
            R"("solo":true,"clips":1,"effects":["amplify","pitch"],"lowered_under_speech_db":null},)"
            R"({"id":2,"name":"Bed","kind":"music","volume_db":0.0,"pan":0.0,"mute":true,"solo":false,)"
            R"("clips":1,"effects":[],"lowered_under_speech_db":10.0}])");
}

TEST(QueryResults, ClipsInSecondsWithMissingFiles) {
  const std::vector<std::uint64_t> missing = {900, 101, 5};  // in no order
  // 44,100 frames at 48 kHz are 0.91875 s, 0.919 once rounded; one frame is 0.0 s.
  EXPECT_EQ(clips_written(two_track_session(), missing, kMaxListItems),
            (Written{R"([{"id":10,"track":1,"name":"take 10","start":0.0,"length":0.919,"gain_db":1.5,)"
            R"("fade_in":0.5,"fade_out":0.0,"file_missing":false},)"
            R"({"id":11,"track":2,"name":"take 11","start":1.0,"length":2.0,"gain_db":0.0,)"
            R"("fade_in":0.0,"fade_out":0.0,"file_missing":true}])", 2}));
  EXPECT_EQ(clips_written(session::Session::create(48000), missing, kMaxListItems), (Written{"[]", 0}));
  const std::vector<std::uint64_t> in_order = {5, 101, 900};
  EXPECT_EQ(clips_written(two_track_session(), in_order, kMaxListItems),
            clips_written(two_track_session(), missing, kMaxListItems));
}

TEST(QueryResults, ListsStopAtTheLimitInOrder) {
  session::Session session = session::Session::create(48000);
  for (std::uint64_t t = 0; t < 3; ++t) {
    session::Track track;
    track.id = t + 1;
    for (std::uint64_t c = 0; c < 2000; ++c) {
      track.clips.push_back(clip(t * 10'000 + c, 1, c, 1));
    }
    session.tracks.push_back(track);
  }
  const auto [clips_text, clip_count] = clips_written(session, {}, kMaxListItems);
  EXPECT_EQ(clip_count, 5000u);
  const base::json::Value clips = base::json::parse(clips_text).value_or(nullptr);
  ASSERT_EQ(clips.size(), 5000u);
  EXPECT_EQ(clips[0]["id"], 0u);
  EXPECT_EQ(clips[1999]["id"], 1999u);
  EXPECT_EQ(clips[2000]["id"], 10'000u);
  EXPECT_EQ(clips[4999]["id"], 20'999u);
  EXPECT_EQ(clips[4999]["track"], 3u);

  std::vector<session::Marker> markers(6000, session::Marker{"m", 0, 0, "note"});
  const auto [markers_text, marker_count] = markers_written(markers, kMaxListItems);
  EXPECT_EQ(marker_count, 5000u);
  EXPECT_EQ(base::json::parse(markers_text).value_or(nullptr).size(), 5000u);
  EXPECT_EQ(track_json_items(session, 2).size(), 2u);
}

TEST(QueryResults, MarkersLeaveTheNoteOut) {
  const std::vector<session::Marker> markers = {{"Intro", 0, 0, "hidden"}, {"Ad", 72'000, 24'000, ""}};
  EXPECT_EQ(markers_written(markers, kMaxListItems),
            (Written{R"([{"name":"Intro","start":0.0,"length":0.0},{"name":"Ad","start":1.5,"length":0.5}])", 2}));
}

TEST(QueryResults, SecondsRoundHalvesAwayFromZero) {
  const struct {
    std::uint64_t frames;
    std::uint32_t rate;
    double seconds;
  } cases[] = {
      {44'100, 48'000, 0.919}, {1, 2000, 0.001}, {1, 2001, 0.0}, {3, 0, 3.0}, {0, 48'000, 0.0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(result_seconds(c.frames, c.rate), c.seconds) << c.frames << " at " << c.rate;
  }
}

TEST(QueryResults, EffectCatalogueFollowsTheLanguage) {
  const l10n::testing::UiLanguageGuard guard;
  l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::en));
  const base::json::Value english = effect_json_items();
  const std::size_t settings_counts[] = {3, 3, 3, 3, 1, 2, 4, 3, 6, 3, 2, 3, 1, 1, 1, 17,
                                         10, 4, 3, 3, 6, 4, 4, 4, 4, 2, 1, 1, 0, 2, 0, 0};
  ASSERT_EQ(english.size(), 32u);
  std::size_t live = 0;
  for (std::size_t i = 0; i < 32; ++i) {
    EXPECT_EQ(english[i]["settings"].size(), settings_counts[i]) << english[i]["id"];
    live += english[i]["live_on_tracks"].get<bool>() ? 1 : 0;
    EXPECT_EQ(english[i]["changes_length"].get<bool>(), english[i]["id"] == "stretch" || english[i]["id"] == "speed");
  }
  EXPECT_EQ(live, 20u);
  EXPECT_EQ(english[0]["id"], "noise_reduction");
  EXPECT_EQ(english[0]["name"], "Reduce noise");
  EXPECT_EQ(english[0]["what_it_does"], "Takes away the noise you taught it, such as hiss or a fan.");
  EXPECT_EQ(text_of(english[28]),
            R"({"id":"reverse","name":")" + std::string(english[28]["name"]) + R"(","what_it_does":")" +
                std::string(english[28]["what_it_does"]) +
                R"(","live_on_tracks":false,"changes_length":false,"settings":[]})");
  EXPECT_EQ(english[12]["name"], "Louder or quieter");

  l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::de));
  const base::json::Value german = effect_json_items();
  for (std::size_t i = 0; i < 32; ++i) {
    const auto& row = l10n::texts<l10n::EditorTexts>(l10n::Language::de).effects[i];
    EXPECT_EQ(german[i]["name"], row[l10n::effect_label]);
    EXPECT_EQ(german[i]["what_it_does"], row[l10n::effect_description]);
    for (const char* same : {"id", "live_on_tracks", "changes_length"}) {
      EXPECT_EQ(german[i][same], english[i][same]);
    }
    for (std::size_t s = 0; s < german[i]["settings"].size(); ++s) {
      for (const char* same : {"min", "max", "default"}) {
        EXPECT_EQ(german[i]["settings"][s][same], english[i]["settings"][s][same]);
      }
    }
  }
}

TEST(QueryResults, LoudnessObjectInOrder) {
  dsp::LoudnessReport report;
  report.integrated_lufs = -16.25;
  report.loudness_range_lu = std::nullopt;
  report.true_peak_dbtp = -1.0f;  // exactly at the ceiling is not too high
  report.peak_db = -1.5f;
  report.rms_db = -160.0f;
  report.dc_offset = {0.0f, std::numeric_limits<float>::quiet_NaN()};
  report.clipped_percent = 0.25f;
  EXPECT_EQ(text_of(loudness_json(report)),
            R"({"integrated_lufs":-16.25,"loudness_range_lu":null,"true_peak_dbtp":-1.0,"peak_db":-1.5,)"
            R"("rms_db":-160.0,"dc_offset":[0.0,null],"clipped_percent":0.25,)"
            R"("true_peak_too_high_for_streaming":false})");

  report.integrated_lufs = -std::numeric_limits<double>::infinity();
  report.true_peak_dbtp = -0.9f;
  const base::json::Value loud = loudness_json(report);
  EXPECT_TRUE(loud["integrated_lufs"].is_null());
  EXPECT_EQ(loud["true_peak_too_high_for_streaming"], true);
  report.true_peak_dbtp = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(loudness_json(report)["true_peak_too_high_for_streaming"], false);
}

}  // namespace
}  // namespace sound_app::ai
