#include <gtest/gtest.h>

#include "session/session.h"
#include "session/tests/json_test_support.h"

namespace sound_app::session {
namespace {

using testing::json_text;
using testing::parse_json;

template <class Record>
std::string read_record(std::string_view literal) {
  return testing::read_outcome(literal, Record::deserialize,
                               [](const Record& record) { return record.serialize(); });
}

std::string read_session(std::string_view literal) {
  return testing::read_outcome(literal, Session::deserialize,
                               [](const Session& session) { return *session.serialize(); });
}

constexpr std::string_view kDefaultStrip =
    R"({"volume_db":0.0,"pan":0.0,"pan_law":"ConstantPower","mute":false,"solo":false,)"
    R"("volume_automation":{"points":[]},"pan_automation":{"points":[]}})";

std::string with_strip(std::string_view before, std::string_view after) {
  return std::string(before) + std::string(kDefaultStrip) + std::string(after);
}

TEST(SessionJson, SmallestTrackAndClipWriteBackInFull) {
  EXPECT_EQ(read_record<Track>(R"({"id": 1, "name": "Dialogue", "channels": 1})"),
            with_strip(R"({"id":1,"name":"Dialogue","kind":"Other","channels":1,"clips":[],"strip":)",
                       R"(,"output":"Master","sends":[],"inserts":[],"ducking":null,"armed":false})"));
  EXPECT_EQ(
      read_record<Clip>(
          R"({"id": 7, "name": "Dialogue", "media": 2, "start": 0, "offset": 0, "length": 48000})"),
      R"({"id":7,"name":"Dialogue","media":2,"start":0,"offset":0,"length":48000,"gain_db":0.0,)"
      R"("fade_in":{"length":0,"shape":"EqualPower"},"fade_out":{"length":0,"shape":"EqualPower"},)"
      R"("stretch":1.0,"pitch_semitones":0.0,"muted":false})");
}

TEST(SessionJson, SessionOfOnlyARateWritesTheElevenKeys) {
  EXPECT_EQ(read_session(R"({"sample_rate": 48000})"),
            with_strip(R"({"sample_rate":48000,"tracks":[],"buses":[],"master":)",
                       R"(,"master_inserts":[],"media":[],"markers":[],"loop_span":null,)"
                       R"("punch":null,"loudness_target":null,"next_id":0})"));
}

}  // namespace
}  // namespace sound_app::session
