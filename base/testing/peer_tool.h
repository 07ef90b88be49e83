#pragma once

// Test helper for checks that use an outside program (flac, ffprobe, sox, b3sum…)
// as an oracle. A missing program skips the test on a developer machine and fails
// it under CI (the CI environment variable is set), where every peer must exist.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace base::testing {

inline bool peer_tool_exists(std::string_view name) {
  const std::string command = "command -v '" + std::string(name) + "' >/dev/null 2>&1";
  return std::system(command.c_str()) == 0;
}

inline bool running_under_ci() {
  const char* ci = std::getenv("CI");
  return ci != nullptr && *ci != '\0';
}

}  // namespace base::testing

#define ORV_REQUIRE_PEER_TOOL(name)                                                   \
  do {                                                                                \
    if (!::base::testing::peer_tool_exists(name)) {                                   \
      if (::base::testing::running_under_ci()) {                                      \
        FAIL() << "the peer tool " << (name) << " is missing";                        \
      }                                                                               \
      GTEST_SKIP() << "the peer tool " << (name) << " is missing";                    \
    }                                                                                 \
  } while (false)
