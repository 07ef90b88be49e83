/*
 * Checks Session::validate and its neighbours by breaking a valid session in one chosen way and
 * comparing the answer. Table cases hold a name, a change and an expected outcome; run_cases
 * builds a new session for each one, applies the change and compares both kind and text of the
 * error, so rewording a message breaks tests. Count limits are tested in pairs, the last accepted
 * number and the first refused one. Other tests pin which of two faults is reported, walk the
 * effect parameter table, and cover check_audio_format, bus_order, take_next_id and length.
 */
#include "session/validation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

#include "session/effect_table.h"
#include "session/session.h"

namespace sound_app::session {
namespace {

using base::AudioError;
using Kind = AudioError::Kind;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr std::uint64_t kU64Max = std::numeric_limits<std::uint64_t>::max();

// A valid session to start every case from: one mono track with one clip of
// media 1, one bus, one media entry.
Session valid_session() {
  // The parts depend on each other: the clip's media 1 must match the media entry's id, and the
  // cases below rely on bus id 10, track id 1 and the clip's 48000 frames. Change one here and
  // those cases fail for another reason than the one they name.
  Session session = Session::create(48000);
  MediaRef media;
  media.id = 1;
  session.media.push_back(media);
  Bus bus;
  bus.id = 10;
  bus.name = "Reverb";
  session.buses.push_back(bus);
  Track track;
  track.id = 1;
  track.name = "Voice";
  Clip clip;
  clip.id = 2;
  clip.media = 1;
  clip.length = 48000;
  track.clips.push_back(clip);
  session.tracks.push_back(track);
  return session;
}

// These three need a non-empty list, since they edit element 0. first_clip goes through
// first_track, so the track list and the clip list are both opened for editing before the
// reference is handed out.
Track& first_track(Session& s) { return s.tracks.edit(0); }
Clip& first_clip(Session& s) { return first_track(s).clips.edit(0); }
Bus& first_bus(Session& s) { return s.buses.edit(0); }

// Validation reads the number of points and their values, so one value for the whole lane is
// enough: lane_of(1, 1.5f) is a lane with a single bad point, lane_of(1000001) one that is too
// long.
Automation lane_of(std::size_t points, float value = 0.0f) {
  Automation lane;
  for (std::size_t i = 0; i < points; ++i) lane.points.push_back({i, value, AutoCurve::Linear});
  return lane;
}

// Counts pieces, not bytes: a four-byte piece repeated 1000 times gives 4000 bytes but 1000
// characters.
std::string repeated(std::string_view piece, std::size_t times) {
  std::string text;
  for (std::size_t i = 0; i < times; ++i) text += piece;
  return text;
}

// One row of a table test. The change is applied to a fresh valid_session(), so it needs to state
// just what differs from it.
struct Case {
  std::string name;
  std::function<void(Session&)> change;
  std::optional<std::pair<Kind, std::string>> error;  // none: passes
};

// Returns the optional already filled, so a row can name its error in the same place where a
// passing row says kPasses.
std::optional<std::pair<Kind, std::string>> fails(Kind kind, std::string text) {
  return std::pair{kind, std::move(text)};
}
const std::optional<std::pair<Kind, std::string>> kPasses;

// Validates with default SessionLimits, so the numbers in the tables are those defaults. An
// unexpected pass or failure is reported with the case name, as many cases share one test.
void expect_outcome(const Session& session, const Case& c) {
  const auto result = session.validate(SessionLimits{});
  if (!c.error) {
    EXPECT_TRUE(result.has_value()) << c.name << ": " << result.error().message();
    return;
  }
  // ASSERT, not EXPECT: it leaves the function when validation passed by mistake, and error()
  // below may be called only on a result that holds an error.
  ASSERT_FALSE(result.has_value()) << c.name;
  EXPECT_EQ(result.error().kind(), c.error->first) << c.name;
  EXPECT_EQ(result.error().text(), c.error->second) << c.name;
}

void run_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    // Built anew inside the loop, so that a fault put in by one case cannot leak into the next.
    Session session = valid_session();
    c.change(session);
    expect_outcome(session, c);
  }
}

// Each builder takes a total n and returns the change that brings the session to it. The same
// builder serves the passing and the failing row, so the two differ by a single element.
TEST(Validation, CountsAtTheirLimitPassAndOneMoreFails) {
  const auto tracks = [](std::size_t n) {
    return [n](Session& s) {
      // Starts at the current size because valid_session() already has one track; tracks(512) adds
      // 511. Their ids run from 101 and so stay clear of id 1, as a repeated id would fail the
      // passing row.
      for (std::size_t i = s.tracks.size(); i < n; ++i) {
        Track track;
        track.id = 100 + i;
        track.name = "t";
        s.tracks.push_back(track);
      }
    };
  };
  const auto buses = [](std::size_t n) {
    return [n](Session& s) {
      // Fills up from the one bus already there, with ids from 1001. They must differ, since 64
      // buses with a shared id would be refused as damaged.
      for (std::size_t i = s.buses.size(); i < n; ++i) {
        Bus bus;
        bus.id = 1000 + i;
        s.buses.push_back(bus);
      }
    };
  };
  const auto media = [](std::size_t n) {
    return [n](Session& s) {
      for (std::size_t i = s.media.size(); i < n; ++i) s.media.push_back(MediaRef{.id = i + 5});
    };
  };
  const auto markers = [](std::size_t n) {
    return [n](Session& s) {
      // Counts from 0, unlike the builders above, because the starting session has no markers.
      for (std::size_t i = 0; i < n; ++i) s.markers.push_back(Marker{.name = "m"});
    };
  };
  const auto clips = [](std::size_t n) {
    return [n](Session& s) {
      // Spread over two tracks: the total counts, not one track's list.
      Track second;
      // Has to differ from the first track's id 1, or the shared id would be reported before the
      // clips are totalled.
      second.id = 7;
      second.name = "more";
      s.tracks.push_back(second);
      // Starts at 1 for the clip already in track 0, then alternates between the tracks. With n =
      // 200001 track 0 ends with 100001 clips and track 1 with 100000, so neither list alone
      // passes the limit of 200000.
      for (std::size_t i = 1; i < n; ++i) {
        Clip clip;
        // Media 1 exists, which each clip needs to pass. The clips all keep id 0, which is
        // accepted because clip ids are not compared.
        clip.media = 1;
        s.tracks.edit(i % 2).clips.push_back(clip);
      }
    };
  };
  const auto inserts = [](std::size_t n) {
    return [n](Session& s) {
      for (std::size_t i = 0; i < n; ++i) first_track(s).inserts.push_back({Gain{}});
    };
  };
  const auto sends = [](std::size_t n) {
    return [n](Session& s) {
      // All sends go to the existing bus 10. Several sends to one bus are accepted, so the count
      // alone decides the outcome.
      for (std::size_t i = 0; i < n; ++i) first_track(s).sends.push_back({.bus = 10});
    };
  };
  // Points spread over every kind of lane that counts.
  const auto points = [](std::size_t n) {
    return [n](Session& s) {
      // Three lanes get a quarter and the last takes the remainder, so the division loses no
      // point: for n = 1000001 that is 3 × 250000 + 250001. Dropping one of these lanes from the
      // total would let the failing row pass.
      const std::size_t part = n / 4;
      first_track(s).strip.volume_automation = lane_of(part);
      first_bus(s).strip.pan_automation = lane_of(part);
      s.master.volume_automation = lane_of(part);
      Insert insert{Gain{}};
      insert.automation[0] = lane_of(n - 3 * part);
      s.master_inserts.push_back(insert);
    };
  };
  run_cases({
      {"512 tracks", tracks(512), kPasses},
      {"513 tracks", tracks(513), fails(Kind::OverLimit, "too many tracks")},
      {"64 buses", buses(64), kPasses},
      {"65 buses", buses(65), fails(Kind::OverLimit, "too many buses")},
      {"20000 media", media(20000), kPasses},
      {"20001 media", media(20001), fails(Kind::OverLimit, "too many media files")},
      {"20000 markers", markers(20000), kPasses},
      {"20001 markers", markers(20001), fails(Kind::OverLimit, "too many markers")},
      {"200000 clips", clips(200000), kPasses},
      {"200001 clips", clips(200001), fails(Kind::OverLimit, "too many clips")},
      {"32 inserts", inserts(32), kPasses},
      {"33 inserts", inserts(33), fails(Kind::OverLimit, "too many effects in one rack")},
      {"16 sends", sends(16), kPasses},
      {"17 sends", sends(17), fails(Kind::OverLimit, "too many sends")},
      {"1000000 points", points(1000000), kPasses},
      {"1000001 points", points(1000001), fails(Kind::OverLimit, "too many automation points")},
  });
}

TEST(Validation, NamesCountCharactersNotBytes) {
  // The first row is 4000 bytes long yet passes, which a byte count would refuse. A long clip name
  // shares the text of the frame range fault and is Damaged, while a long track name is OverLimit;
  // bus names have no limit.
  run_cases({
      {"track name of 1000 four-byte characters",
       [](Session& s) { first_track(s).name = repeated("\xF0\x9F\x8E\xB5", 1000); }, kPasses},
      {"track name of 1001 characters",
       [](Session& s) { first_track(s).name = repeated("a", 1001); },
       fails(Kind::OverLimit, "track name too long")},
      {"clip name of 1001 characters", [](Session& s) { first_clip(s).name = repeated("é", 1001); },
       fails(Kind::Damaged, "clip out of range")},
      {"bus name of any length", [](Session& s) { first_bus(s).name = repeated("b", 5000); },
       kPasses},
  });
}

TEST(Validation, RangesOfTracksClipsStripsAndTargets) {
  // Bounds are inclusive, so the end value itself passes and a value beyond it fails. The rows
  // also fix which fields share one error text, such as stretch with pitch and volume with pan.
  run_cases({
      {"rate 1000", [](Session& s) { s.sample_rate = 1000; }, kPasses},
      {"rate 768000", [](Session& s) { s.sample_rate = 768000; }, kPasses},
      {"rate 999", [](Session& s) { s.sample_rate = 999; },
       fails(Kind::OverLimit, "sample rate 999 Hz")},
      {"rate 768001", [](Session& s) { s.sample_rate = 768001; },
       fails(Kind::OverLimit, "sample rate 768001 Hz")},
      {"rate 0", [](Session& s) { s.sample_rate = 0; }, fails(Kind::OverLimit, "sample rate 0 Hz")},
      {"0 channels", [](Session& s) { first_track(s).channels = 0; },
       fails(Kind::Damaged, "tracks are mono or stereo")},
      {"3 channels", [](Session& s) { first_track(s).channels = 3; },
       fails(Kind::Damaged, "tracks are mono or stereo")},
      {"two tracks with one id",
       [](Session& s) {
         // Copies the whole track, so the twin also repeats the clip id. That is allowed; the
         // repeated track id is what gets refused.
         Track twin = s.tracks[0];
         s.tracks.push_back(twin);
       },
       fails(Kind::Damaged, "two tracks share an id")},
      {"two buses with one id",
       [](Session& s) {
         Bus twin = s.buses[0];
         s.buses.push_back(twin);
       },
       fails(Kind::Damaged, "two buses share an id")},
      {"two media with one id and two clips with one id",
       [](Session& s) {
         // Clips refer to media by id and the lookup set merges equal ids, so a second entry with
         // id 1 changes nothing for validation. The copied clip likewise keeps id 2 without harm.
         s.media.push_back(MediaRef{.id = 1});
         first_track(s).clips.push_back(s.tracks[0].clips[0]);
       },
       kPasses},
      {"track to a missing bus", [](Session& s) { first_track(s).output = Output::to_bus(11); },
       fails(Kind::Damaged, "a track goes to a missing bus")},
      {"track to a bus without buses",
       [](Session& s) {
         // Empties the list the output refers to, so the lookup runs against a set with no ids and
         // has to answer no.
         s.buses.clear();
         first_track(s).output = Output::to_bus(10);
       },
       fails(Kind::Damaged, "a track goes to a missing bus")},
      {"clip without media entries", [](Session& s) { s.media.clear(); },
       fails(Kind::Damaged, "a clip uses a missing media entry")},
      {"stretch 0.1", [](Session& s) { first_clip(s).stretch = 0.1; }, kPasses},
      {"stretch 10", [](Session& s) { first_clip(s).stretch = 10.0; }, kPasses},
      {"stretch 0.09", [](Session& s) { first_clip(s).stretch = 0.09; },
       fails(Kind::Damaged, "clip stretch or pitch out of range")},
      {"pitch -36", [](Session& s) { first_clip(s).pitch_semitones = -36.0f; }, kPasses},
      {"pitch 36.5", [](Session& s) { first_clip(s).pitch_semitones = 36.5f; },
       fails(Kind::Damaged, "clip stretch or pitch out of range")},
      {"gain -144", [](Session& s) { first_clip(s).gain_db = -144.0f; }, kPasses},
      {"gain 24", [](Session& s) { first_clip(s).gain_db = 24.0f; }, kPasses},
      {"gain NaN", [](Session& s) { first_clip(s).gain_db = kNaN; },
       fails(Kind::Damaged, "clip gain out of range")},
      {"clip ending at the last frame",
       [](Session& s) {
         // The room left after start is max − (max − 10) = 10 frames. A length of 9 fits; the next
         // case asks for 11 and is refused.
         first_clip(s).start = kU64Max - 10;
         first_clip(s).length = 9;
       },
       kPasses},
      {"clip past the last frame",
       [](Session& s) {
         first_clip(s).start = kU64Max - 10;
         first_clip(s).length = 10;
         first_clip(s).length = 11;
       },
       fails(Kind::Damaged, "clip out of range")},
      {"volume NaN", [](Session& s) { first_track(s).strip.volume_db = kNaN; },
       fails(Kind::Damaged, "volume or pan out of range")},
      {"pan -1 and 1",
       [](Session& s) {
         // Takes both ends of the pan range in one case, one on a track strip and one on the
         // master, as both pass through the same strip check.
         first_track(s).strip.pan = -1.0f;
         s.master.pan = 1.0f;
       },
       kPasses},
      {"pan point 1.5", [](Session& s) { first_track(s).strip.pan_automation = lane_of(1, 1.5f); },
       fails(Kind::Damaged, "volume or pan out of range")},
      {"bus strip level 25", [](Session& s) { first_bus(s).strip.volume_db = 25.0f; },
       fails(Kind::Damaged, "volume or pan out of range")},
      {"master pan point -inf", [](Session& s) { s.master.pan_automation = lane_of(1, -kInf); },
       fails(Kind::Damaged, "volume or pan out of range")},
      {"ducking 60", [](Session& s) { first_track(s).ducking = Ducking{60.0f}; }, kPasses},
      {"ducking 60.5", [](Session& s) { first_track(s).ducking = Ducking{60.5f}; },
       fails(Kind::Damaged, "ducking out of range")},
      {"send to a missing bus", [](Session& s) { first_track(s).sends.push_back({.bus = 3}); },
       fails(Kind::Damaged, "a send goes to a missing bus")},
      {"send level -145",
       [](Session& s) { first_track(s).sends.push_back({.bus = 10, .level_db = -145.0f}); },
       fails(Kind::Damaged, "send level out of range")},
      {"send lane point 30",
       [](Session& s) {
         // The static send level keeps its default here, so the refusal comes from the lane point:
         // 30 is above the level ceiling of 24.
         first_track(s).sends.push_back({.bus = 10, .automation = lane_of(1, 30.0f)});
       },
       fails(Kind::Damaged, "send level out of range")},
      {"insert lane point infinite",
       [](Session& s) {
         // Put on a bus to show that bus racks are checked like track racks. Infinity fails
         // because lane values of effects must be finite.
         Insert insert{Gain{}};
         insert.automation[0] = lane_of(1, kInf);
         first_bus(s).inserts.push_back(insert);
       },
       fails(Kind::Damaged, "effect setting out of range")},
      {"insert lane point large but finite",
       [](Session& s) {
         Insert insert{Gain{}};
         // Two freedoms in one case: the lane number 42 is not compared with the parameters of the
         // effect, and 1e30 passes because lane points of effects have no range beyond being
         // finite.
         insert.automation[42] = lane_of(1, 1e30f);
         s.master_inserts.push_back(insert);
       },
       kPasses},
      {"disabled insert is tested",
       [](Session& s) {
         // Switching an insert off does not spare its settings from the check, so a bad value
         // cannot wait in a session until the insert is enabled.
         first_track(s).inserts.push_back({.effect = Gain{-96.5f}, .enabled = false});
       },
       fails(Kind::Damaged, "effect setting out of range")},
      {"bus to a missing bus", [](Session& s) { first_bus(s).output = Output::to_bus(99); },
       fails(Kind::Damaged, "a bus goes to a missing bus")},
      {"loudness -60 and 0",
       [](Session& s) {
         // The lower end of the loudness range together with the upper end of the true peak range;
         // both ends count as inside.
         s.loudness_target = LoudnessTarget{-60.0, 0.0};
       },
       kPasses},
      {"true peak 0.1",
       [](Session& s) {
         s.loudness_target = LoudnessTarget{-16.0, 0.1};
       },
       fails(Kind::Damaged, "loudness target out of range")},
      {"bus to itself", [](Session& s) { first_bus(s).output = Output::to_bus(10); },
       fails(Kind::Damaged, "buses feed each other in a loop")},
      {"bus sends to itself", [](Session& s) { first_bus(s).sends.push_back({.bus = 10}); },
       fails(Kind::Damaged, "buses feed each other in a loop")},
      {"nothing checked of offsets, fades, markers, spans and next id",
       [](Session& s) {
         // Fixes what validation leaves alone: start + length of the marker would wrap, and the
         // loop span ends before it starts. Adding a check for any of these would refuse sessions
         // that pass today.
         first_clip(s).offset = kU64Max;
         first_clip(s).fade_in.length = kU64Max;
         s.markers.push_back(Marker{.start = kU64Max, .length = kU64Max});
         s.loop_span = Span{20, 10};
         s.next_id = 0;
       },
       kPasses},
  });
}

TEST(Validation, TheFirstFaultInCheckOrderIsReported) {
  // Every case below holds two faults and expects the one that is checked first. Reordering checks
  // in validate() therefore changes results here, even if the same sessions are refused.
  const auto many_tracks = [](Session& s) {
    // 600 is above the limit of 512. The ids 100 to 699 are distinct, so the tracks themselves
    // bring in no second fault.
    for (int i = 0; i < 600; ++i) {
      Track track;
      track.id = 100 + i;
      s.tracks.push_back(track);
    }
  };
  run_cases({
      {"bad rate and 600 tracks",
       [&](Session& s) {
         s.sample_rate = 1;
         many_tracks(s);
       },
       fails(Kind::OverLimit, "sample rate 1 Hz")},
      {"600 tracks and a shared bus id",
       [&](Session& s) {
         // The count limits come before the id sets are built, so the shared bus id is not
         // reached.
         many_tracks(s);
         Bus twin = s.buses[0];
         s.buses.push_back(twin);
       },
       fails(Kind::OverLimit, "too many tracks")},
      {"bad channels before a long name",
       [](Session& s) {
         first_track(s).channels = 5;
         first_track(s).name = repeated("x", 2000);
       },
       fails(Kind::Damaged, "tracks are mono or stereo")},
      {"rack before strip",
       [](Session& s) {
         // The NaN volume would be refused on its own, but the rack with Gain 100 is looked at
         // before the strip.
         first_track(s).strip.volume_db = kNaN;
         first_track(s).inserts.push_back({Gain{100.0f}});
       },
       fails(Kind::Damaged, "effect setting out of range")},
      {"too many sends before a send to a missing bus",
       [](Session& s) {
         // 17 sends, each to a bus that does not exist: the count is tested before the first
         // target is looked up.
         for (int i = 0; i < 17; ++i) first_track(s).sends.push_back({.bus = 99});
       },
       fails(Kind::OverLimit, "too many sends")},
      {"track faults before bus faults",
       [](Session& s) {
         // The bus is broken first in code but reported second, as all tracks and their clips are
         // gone through before any bus.
         first_bus(s).strip.pan = 2.0f;
         first_clip(s).gain_db = 30.0f;
       },
       fails(Kind::Damaged, "clip gain out of range")},
      {"loudness before the automation total",
       [](Session& s) {
         // The total is compared after everything has been summed, so a bad loudness target wins
         // over one point too many.
         s.master.volume_automation = lane_of(1000001);
         s.loudness_target = LoudnessTarget{1.0, 0.0};
       },
       fails(Kind::Damaged, "loudness target out of range")},
      {"automation total before a loop",
       [](Session& s) {
         // The loop search is the last step, so the size limit is reported although the bus also
         // feeds itself.
         s.master.volume_automation = lane_of(1000001);
         first_bus(s).output = Output::to_bus(10);
       },
       fails(Kind::OverLimit, "too many automation points")},
  });
}

// Writes a value into a parameter without the clamping of set_param.
void set_raw(Effect& effect, std::size_t index, double value) {
  // Two nested visits: the outer one finds the settings record of the effect, the inner one the
  // member pointer stored for this index. Fields that are neither float nor uint32 are left as
  // they are, without an error.
  std::visit(
      [&](auto& record) {
        using R = std::decay_t<decltype(record)>;
        std::visit(
            [&](auto member) {
              using T = std::remove_reference_t<decltype(record.*member)>;
              if constexpr (std::is_same_v<T, float>) {
                record.*member = static_cast<float>(value);
              } else if constexpr (std::is_same_v<T, std::uint32_t>) {
                // Needs a value of 0 or more, as converting a negative or NaN double to an
                // unsigned integer is undefined. The caller leaves both out for counts.
                record.*member = static_cast<std::uint32_t>(value);
              }
            },
            effect_table::Kind<R>::slots[index].member);
      },
      effect.settings());
}

// Reads kinds, fields and ranges from the effects' own parameter table, so a new effect or
// parameter listed there is covered without a new case here.
TEST(Validation, EveryEffectFieldAtItsBoundsJustOutsideAndNaN) {
  for (std::size_t k = 0; k < kEffectKindCount; ++k) {
    const auto kind = static_cast<EffectKind>(k);
    const auto params = Effect::params(kind);
    for (std::size_t i = 0; i < params.size(); ++i) {
      // Parameters that validation does not check would pass with out-of-range values, so the
      // failing rows below would not hold for them.
      if (!params[i].checked_by_validation()) continue;
      const ParamRange range = params[i].range;
      const bool is_count = params[i].type == ParamType::Count;
      // The nearest value outside the range: one whole step for a count, the next representable
      // number for the rest. With a count range starting at 1, below is 0; a wider step would miss
      // a bound that is slightly off.
      const double below = is_count ? range.min - 1.0 : std::nextafter(range.min, -kInf);
      const double above = is_count ? range.max + 1.0 : std::nextafter(range.max, kInf);
      std::vector<std::pair<double, bool>> values{
          {range.min, true}, {range.max, true}, {below, false}, {above, false}};
      // Counts are integers and have no NaN to store.
      if (!is_count) values.push_back({kNaN, false});
      for (const auto& [value, passes] : values) {
        if (is_count && value < 0) continue;  // a count cannot go below 0
        Effect effect = Effect::with_defaults(kind);
        // Has to bypass set_param, whose clamping would pull the value back into range and make
        // the failing rows pass.
        set_raw(effect, i, value);
        Session session = valid_session();
        first_track(session).inserts.push_back({effect});
        const auto result = session.validate(SessionLimits{});
        EXPECT_EQ(result.has_value(), passes)
            << effect.tag() << "." << params[i].key << " = " << value;
        // The text is read only if a failure was wanted and did occur; otherwise result may hold
        // no error to read.
        if (!passes && !result) {
          EXPECT_EQ(result.error().text(), "effect setting out of range");
        }
      }
    }
  }
}

TEST(Validation, SwitchesAndChoicesAreNotTested) {
  // A filter kind cast from the raw number 9 passes, so code that uses such a field cannot count
  // on validation to have narrowed it.
  Session session = valid_session();
  first_track(session).inserts.push_back({Filter{.kind = static_cast<FilterKind>(9)}});
  EXPECT_TRUE(session.validate(SessionLimits{}).has_value());
}

TEST(Validation, CheckAudioFormat) {
  const AudioLimits limits;
  // 32 channels is the highest accepted number; 33 below is the first refused one.
  EXPECT_TRUE(check_audio_format(limits, 48000, 32).has_value());
  EXPECT_EQ(check_audio_format(limits, 48000, 0).error(), AudioError::damaged("no channels"));
  EXPECT_EQ(check_audio_format(limits, 48000, 33).error(), AudioError::over_limit("33 channels"));
  EXPECT_EQ(check_audio_format(limits, 768001, 2).error(),
            AudioError::over_limit("sample rate 768001 Hz"));
  // Both arguments are bad; the channel count is tested first, so the rate of 999 goes
  // unmentioned.
  EXPECT_EQ(check_audio_format(limits, 999, 0).error(), AudioError::damaged("no channels"));
}

// Builds buses whose id equals their position, so a number in the tables below is both a target id
// and an index in the result. outputs must be at least as long as sends; an empty entry leaves
// that bus at its default output.
SharedList<Bus> buses_routed(std::vector<std::vector<std::uint64_t>> sends,
                             std::vector<std::optional<std::uint64_t>> outputs) {
  SharedList<Bus> buses;
  for (std::size_t i = 0; i < sends.size(); ++i) {
    Bus bus;
    bus.id = i;
    for (std::uint64_t target : sends[i]) bus.sends.push_back({.bus = target});
    if (outputs[i]) bus.output = Output::to_bus(*outputs[i]);
    buses.push_back(bus);
  }
  return buses;
}

TEST(Validation, BusOrderByTheStackRule) {
  using Order = std::vector<std::size_t>;
  EXPECT_EQ(Session::bus_order({}).value(), Order{});
  // With no links all three wait on the stack as 0, 1, 2 and are taken from its end, hence 2, 1,
  // 0.
  EXPECT_EQ(Session::bus_order(buses_routed({{}, {}, {}}, {{}, {}, {}})).value(), (Order{2, 1, 0}));
  // Bus 0 feeds 2, so just 0 and 1 start out ready. 1 is popped, then 0, which releases 2.
  EXPECT_EQ(Session::bus_order(buses_routed({{2}, {}, {}}, {{}, {}, {}})).value(),
            (Order{1, 0, 2}));
  // Chains through outputs and sends; a target named twice and unknown targets.
  EXPECT_EQ(Session::bus_order(buses_routed({{1, 1, 77}, {}, {}}, {{}, 2, {}})).value(),
            (Order{0, 1, 2}));
  const auto loop_error = AudioError::damaged("buses feed each other in a loop");
  // Bus 0 outputs to itself and so never becomes ready. Bus 1 is still ordered, and one bus out of
  // two means a loop.
  EXPECT_EQ(Session::bus_order(buses_routed({{}, {}}, {0, {}})).error(), loop_error);
  EXPECT_EQ(Session::bus_order(buses_routed({{1}, {0}}, {{}, {}})).error(), loop_error);
}

TEST(Validation, NextIdAndLength) {
  Session session = Session::create(44100);
  EXPECT_EQ(session.next_id, 1u);
  EXPECT_EQ(session.take_next_id(), 1u);
  EXPECT_EQ(session.next_id, 2u);
  // A stored next id of 0 is treated as 1, so id 0 is not handed out.
  session.next_id = 0;
  EXPECT_EQ(session.take_next_id(), 1u);
  // The highest id that can be taken is kIdCeiling - 1. Taking it moves next_id to the ceiling,
  // where the next request is refused.
  session.next_id = kIdCeiling - 1;
  EXPECT_EQ(session.take_next_id(), kIdCeiling - 1);
  EXPECT_EQ(session.take_next_id().error(),
            AudioError::over_limit("ids near the end of the range"));
  EXPECT_EQ(session.next_id, kIdCeiling);  // a refusal hands nothing out
  // Beyond the ceiling the request is refused as well, so next_id cannot wrap round to small ids
  // already in use.
  session.next_id = kU64Max;
  EXPECT_FALSE(session.take_next_id().has_value());

  EXPECT_EQ(session.length(), 0u);
  Session with_clips = valid_session();
  EXPECT_EQ(with_clips.length(), 48000u);
  // The clip's end, start + 48000, does not fit in 64 bits; length() stops at the maximum instead
  // of wrapping to a small number.
  first_clip(with_clips).start = kU64Max - 5;
  EXPECT_EQ(with_clips.length(), kU64Max);
}

}  // namespace
}  // namespace sound_app::session
