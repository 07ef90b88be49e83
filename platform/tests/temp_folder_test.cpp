/*
 * Checks which folder temp_folder names while TMPDIR is set, empty or, outside Apple systems,
 * missing.
 */
#include "platform/temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace platform {
namespace {

TEST(TempFolderTest, TmpdirWinsWhenSetAndNotEmpty) {
  const char* before = std::getenv("TMPDIR");
  // Copied into a string because the setenv calls below may invalidate the pointer that getenv
  // returned.
  const std::optional<std::string> saved = before ? std::optional<std::string>(before) : std::nullopt;
  ::setenv("TMPDIR", "/var/tmp/mine", 1);
  EXPECT_EQ(temp_folder(), "/var/tmp/mine");
  ::setenv("TMPDIR", "", 1);
#ifndef __APPLE__
  EXPECT_EQ(temp_folder(), "/tmp");
  ::unsetenv("TMPDIR");
  EXPECT_EQ(temp_folder(), "/tmp");
#endif
  // The checks above are EXPECTs, which do not leave the test early, so this restore runs even
  // after a failure.
  if (saved) {
    ::setenv("TMPDIR", saved->c_str(), 1);
  } else {
    ::unsetenv("TMPDIR");
  }
}

}  // namespace
}  // namespace platform
