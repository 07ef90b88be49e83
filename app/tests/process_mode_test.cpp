/*
 * Feeds argument lists to decide_process_mode and checks which alternative of the returned variant
 * is held and, for a self test, the report path.
 */
#include "app/process_mode.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

namespace sound_app::app {
namespace {

struct ModeCase {
  std::vector<std::string_view> arguments;
  // The number is the position in the ProcessMode variant, so reordering its alternatives changes
  // these rows too.
  int expected_index;  // 0 bridge, 1 self test, 2 application
  std::optional<std::string> report_path;
};

TEST(ProcessModeTest, DecidesModeFromArguments) {
  // --mcp counts only in first place, so "x --mcp" starts the application, and both switches must
  // match in upper and lower case.
  const std::vector<ModeCase> cases = {
      {{}, 2, std::nullopt},
      {{"--mcp"}, 0, std::nullopt},
      {{"--mcp", "--selftest"}, 0, std::nullopt},
      {{"a.wav", "--selftest"}, 1, std::nullopt},
      {{"--selftest"}, 1, std::nullopt},
      {{"--selftest", ""}, 1, std::nullopt},
      {{"--selftest", "out.txt", "--selftest", "x"}, 1, "out.txt"},
      {{"x", "--mcp"}, 2, std::nullopt},
      {{"-MCP"}, 2, std::nullopt},
      {{"--Selftest"}, 2, std::nullopt},
  };
  for (const ModeCase& c : cases) {
    const ProcessMode mode = decide_process_mode(c.arguments);
    ASSERT_EQ(mode.index(), static_cast<std::size_t>(c.expected_index)) << c.arguments.size();
    // Only the self test carries a path; in the other rows report_path is not looked at.
    if (const auto* self_test = std::get_if<SelfTestMode>(&mode)) {
      EXPECT_EQ(self_test->report_path, c.report_path);
    }
  }
}

}  // namespace
}  // namespace sound_app::app
