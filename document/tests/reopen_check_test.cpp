/*
 * Checks the limits an edited document must keep so that it can be opened again.
 * file_limit_problem gives a short reason or nullopt, and validate_reopen turns a refusal into a
 * full sentence. With the general kProjectLimit sentence the reason goes to the log, where
 * CapturedLog collects it; the effects limit has a sentence of its own and logs nothing. Log lines
 * pile up within a test, so the order of its checks matters.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/testing/captured_log.h"
#include "document/history/reopen_check.h"
#include "document/tests/document_fixtures.h"

namespace sound_app::document {
namespace {

using namespace testing;
using base::testing::CapturedLog;

constexpr const char* kProjectLimit =
    "That would be more than one project can hold, so nothing was changed.";

TEST(ReopenCheckTest, FileLimits) {
  struct Case {
    std::uint32_t rate;
    std::uint64_t channels;
    std::uint64_t frames;
    std::uint64_t markers;
    std::optional<std::string> problem;
  };
  // The audio limit is on channels times frames: 8 x 187500000 and 2 x 750000000 both make
  // 1500000000 and pass, while one frame more is refused. A quarter of the 64-bit range times 8
  // channels does not fit in 64 bits and must still count as too much.
  const std::vector<Case> cases = {
      {48000, 2, 1000, 0, std::nullopt},
      {1000, 1, 0, 0, std::nullopt},
      {768000, 8, 187500000, 20000, std::nullopt},
      {999, 1, 10, 0, "sample rate 999"},
      {768001, 1, 10, 0, "sample rate 768001"},
      {48000, 0, 10, 0, "0 channels"},
      {48000, 9, 10, 0, "9 channels"},
      {48000, 2, 750000000, 0, std::nullopt},
      {48000, 2, 750000001, 0, "too much audio"},
      {48000, 8, std::numeric_limits<std::uint64_t>::max() / 4, 0, "too much audio"},
      {48000, 1, 10, 20001, "too many markers"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_limit_problem(c.rate, c.channels, c.frames, c.markers), c.problem)
        << c.rate << " Hz " << c.channels << " ch " << c.frames << " frames";
  }
}

TEST(ReopenCheckTest, RefusesAFileOfNineChannelsWithOneLogLine) {
  CapturedLog log;
  const Document file = file_document(ramp_audio(9, 4));
  EXPECT_EQ(validate_reopen(file.body), std::optional<std::string>(kProjectLimit));
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_EQ(log.lines[0], "[INFO sound_app::document] an edit would not open again: 9 channels");
  EXPECT_EQ(validate_reopen(file_document(ramp_audio(8, 4)).body), std::nullopt);
}

TEST(ReopenCheckTest, SessionRules) {
  CapturedLog log;
  session::Session full_rack = small_session();
  // 33 inserts are one over the limit of 32.
  for (int i = 0; i < 33; ++i) {
    full_rack.tracks.edit(1).inserts.push_back(
        session::Insert{session::Effect::with_defaults(session::EffectKind{}), true, {}});
  }
  EXPECT_EQ(validate_reopen(full_rack),
            std::optional<std::string>("A track holds at most 32 effects. Remove one to add another."));
  EXPECT_TRUE(log.lines.empty());

  session::Session full_master = small_session();
  full_master.master_inserts.assign(
      33, session::Insert{session::Effect::with_defaults(session::EffectKind{}), true, {}});
  EXPECT_EQ(validate_reopen(full_master),
            std::optional<std::string>("A track holds at most 32 effects. Remove one to add another."));

  EXPECT_EQ(validate_reopen(small_session()), std::nullopt);
  EXPECT_TRUE(log.lines.empty());

  session::Session nan_gain = small_session();
  nan_gain.tracks.edit(0).clips.edit(0).gain_db = std::numeric_limits<float>::quiet_NaN();
  EXPECT_EQ(validate_reopen(nan_gain), std::optional<std::string>(kProjectLimit));
  // The single line comes from the NaN gain, since the checks before it logged nothing.
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_NE(log.lines[0].find("an edit would not open again: "), std::string::npos);

  session::Session slow = small_session();
  slow.sample_rate = 800;
  // Drops the line of the NaN gain; otherwise the count below would be 2.
  log.lines.clear();
  EXPECT_EQ(validate_reopen(slow), std::optional<std::string>(kProjectLimit));
  ASSERT_EQ(log.lines.size(), 1u);
}

}  // namespace
}  // namespace sound_app::document
