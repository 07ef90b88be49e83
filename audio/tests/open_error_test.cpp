/*
 * Checks how a decode error is turned into the error used for opening a file, and what that
 * conversion writes to the log. A table pairs each input error with the expected result and with
 * whether exactly one log line must appear. A second test pins the variant names as strings.
 */
#include "audio/open_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <vector>

#include "base/testing/captured_log.h"

namespace sound_app::audio {
namespace {

using base::AudioError;

TEST(OpenErrorTest, MapsDecodeErrorsAndLogsOnlyDamage) {
  base::testing::CapturedLog log;

  struct Case {
    AudioError error;
    OpenError expected;
    bool logged;
  };
  const std::vector<Case> cases = {
      {AudioError(base::IoError::from_errno(ENOENT)),
       OpenError::unreadable(base::IoError::from_errno(ENOENT).message()), false},
      {AudioError::unsupported_format("no audio track"), OpenError::unsupported(), false},
      {AudioError::codec_unavailable("x"), OpenError::unsupported(), false},
      {AudioError::over_limit("40 channels"), OpenError::too_large(), false},
      {AudioError::damaged("file ends early"), OpenError::damaged(), true},
      {AudioError::invalid_request("path cannot be passed to the system"), OpenError::damaged(),
       true},
  };
  for (const Case& c : cases) {
    // The capture lives for the whole table, so it is emptied before each case. Otherwise the line
    // from the damaged case would still be there when the invalid request is compared against a
    // list of exactly one line.
    log.lines.clear();
    EXPECT_EQ(OpenError::from_decode_error(c.error), c.expected) << c.error.message();
    if (c.logged) {
      EXPECT_EQ(log.lines, std::vector<std::string>{"[INFO sound_app::document] an audio file "
                                                    "was refused: " + c.error.message()});
    } else {
      EXPECT_TRUE(log.lines.empty()) << c.error.message();
    }
  }
}

TEST(OpenErrorTest, NamesTheVariants) {
  EXPECT_EQ(OpenError::too_large().name(), "TooLarge");
  EXPECT_EQ(OpenError::unreadable("x").name(), "Unreadable");
  EXPECT_EQ(OpenError::other_app().name(), "OtherApp");
}

}  // namespace
}  // namespace sound_app::audio
