#include "audio/open_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>
#include <vector>

#include "base/log.h"

namespace sound_app::audio {
namespace {

using base::AudioError;

class RecordingLogger final : public base::log::Logger {
 public:
  bool enabled(base::log::Level, std::string_view) const override { return true; }
  void log(const base::log::Record& record) override {
    lines.push_back(base::log::record_text(record));
  }
  void flush() override {}
  std::vector<std::string> lines;
};

TEST(OpenErrorTest, MapsDecodeErrorsAndLogsOnlyDamage) {
  auto logger = std::make_shared<RecordingLogger>();
  const auto previous = base::log::replace_logger(logger);
  const base::log::Level previous_level = base::log::max_level();
  base::log::set_max_level(base::log::Level::Info);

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
    logger->lines.clear();
    EXPECT_EQ(OpenError::from_decode_error(c.error), c.expected) << c.error.message();
    if (c.logged) {
      EXPECT_EQ(logger->lines, std::vector<std::string>{"[INFO sound_app::document] an audio file "
                                                        "was refused: " + c.error.message()});
    } else {
      EXPECT_TRUE(logger->lines.empty()) << c.error.message();
    }
  }
  base::log::set_max_level(previous_level);
  base::log::replace_logger(previous);
}

TEST(OpenErrorTest, NamesTheVariants) {
  EXPECT_EQ(OpenError::too_large().name(), "TooLarge");
  EXPECT_EQ(OpenError::unreadable("x").name(), "Unreadable");
  EXPECT_EQ(OpenError::other_app().name(), "OtherApp");
}

}  // namespace
}  // namespace sound_app::audio
