/*
 * Checks file_extension, which returns the extension as spelled in the path, beside decoder_hint,
 * which returns it in lower case.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "audio/file_extension.h"

namespace sound_app::audio {
namespace {

TEST(FileExtensionTest, HintFollowsTheLastDotOfTheName) {
  struct Case {
    std::string path;
    std::optional<std::string> extension;
    std::optional<std::string> hint;
  };
  // A final dot gives an empty extension, while no extension at all gives nullopt. Bytes that are
  // not valid UTF-8 are kept as an extension but give no hint.
  const std::vector<Case> cases = {
      {"take.1.wav", "wav", "wav"},
      {"/music/song.M4A", "M4A", "m4a"},
      {".wav", std::nullopt, std::nullopt},
      {"folder.d/README", std::nullopt, std::nullopt},
      {"song.", "", ""},
      {"name.\xFF\xFE", "\xFF\xFE", std::nullopt},
      {"Ünïcode.FLAC", "FLAC", "flac"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(file_extension(c.path), c.extension) << c.path;
    EXPECT_EQ(decoder_hint(c.path), c.hint) << c.path;
  }
}

}  // namespace
}  // namespace sound_app::audio
