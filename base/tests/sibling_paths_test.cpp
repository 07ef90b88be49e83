/*
 * Checks names derived from a file's path in the same folder. backup_path puts ".bak" before the
 * last extension, and path_with_suffix replaces that extension with a suffix and a new one.
 */
#include "base/sibling_paths.h"

#include <gtest/gtest.h>

#include <vector>

namespace base {
namespace {

struct NameCase {
  std::string path;
  std::string backup;
  std::string with_suffix;  // path_with_suffix(path, "-stems", "wav")
};

TEST(SiblingPathsTest, BackupAndSuffixNames) {
  // A leading dot starts no extension, so ".profile" is all stem, while "b." has an empty one and
  // keeps its dot in the backup. Each maximal invalid UTF-8 sequence becomes one U+FFFD.
  const std::vector<NameCase> cases = {
      {"/talks/Interview.zsound", "/talks/Interview.bak.zsound", "/talks/Interview-stems.wav"},
      {"take.one.zsound", "take.one.bak.zsound", "take.one-stems.wav"},
      {"/home/ana/Notes", "/home/ana/Notes.bak", "/home/ana/Notes-stems.wav"},
      {".profile", ".profile.bak", ".profile-stems.wav"},
      {"a/b.", "a/b.bak.", "a/b-stems.wav"},
      {"take\xff.zsound", "take\xEF\xBF\xBD.bak.zsound", "take\xEF\xBF\xBD-stems.wav"},
      {"x/\xE2\x82.wav", "x/\xEF\xBF\xBD.bak.wav", "x/\xEF\xBF\xBD-stems.wav"},
      {"a/..", "a/...bak", "a/..-stems.wav"},
      {"/music/", "/music/.bak", "/music/-stems.wav"},
  };
  for (const NameCase& c : cases) {
    EXPECT_EQ(backup_path(c.path).string(), c.backup) << c.path;
    EXPECT_EQ(path_with_suffix(c.path, "-stems", "wav").string(), c.with_suffix) << c.path;
  }
}

}  // namespace
}  // namespace base
