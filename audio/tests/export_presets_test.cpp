/*
 * Pins down the list of export presets, the file extension and label given for each format, and
 * the rules that decide from a path whether a file can be opened. The tests are plain tables of
 * inputs and expected results, compared in order, so adding, renaming or moving a preset or an
 * extension has to be matched here. The MP3 presets depend on whether a LAME library is found, so
 * most preset checks pass an explicit flag and the rest ask find_lame_library() what to expect.
 */
#include "audio/export/export_presets.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "audio/lame_library.h"
#include "audio/opening/openable_types.h"

namespace sound_app::audio {
namespace {

using Format = ExportFormat;

// Reduces a table to its ids in table order, so one comparison catches a missing, extra or moved
// preset.
std::vector<std::string> ids(const std::vector<ExportPreset>& table) {
  std::vector<std::string> result;
  for (const auto& preset : table) result.emplace_back(preset.id);
  return result;
}

TEST(ExportPresets, TableWithAndWithoutMp3) {
  const std::vector<std::string> without{"wav16",  "wav24",  "wav32f", "flac16",  "flac24",
                                         "aiff16", "aiff24", "opus96", "opus160", "aac256"};
  // The MP3 entries sit between opus160 and aac256, so aac256 moves from index 9 to index 12 when
  // they are present.
  const std::vector<std::string> with{"wav16",  "wav24",   "wav32f", "flac16", "flac24",
                                      "aiff16", "aiff24",  "opus96", "opus160", "mp3128",
                                      "mp3192", "mp3320",  "aac256"};
  EXPECT_EQ(ids(export_preset_table(false)), without);
  EXPECT_EQ(ids(export_preset_table(true)), with);
  // Without an argument the table follows the machine it runs on, so the expected list is picked
  // by the same library lookup and the test passes with or without LAME.
  EXPECT_EQ(ids(export_preset_table()), find_lame_library() ? with : without);

  // The indexes below count in the list with MP3: 2 is wav32f, 4 is flac24, 8 is opus160 and 11 is
  // mp3320. Inserting a preset earlier in the table shifts them.
  const auto table = export_preset_table(true);
  EXPECT_EQ(table[2].format, (Format{Format::Wav{PcmDepth::Float32}}));
  EXPECT_EQ(table[4].format, (Format{Format::Flac{24}}));
  EXPECT_EQ(table[6].format, (Format{Format::Aiff{PcmDepth::Int24}}));
  EXPECT_EQ(table[8].format, (Format{Format::Opus{160}}));
  EXPECT_EQ(table[11].format, (Format{Format::Mp3{320}}));
  EXPECT_EQ(table[12].format, (Format{Format::Aac{256}}));
}

TEST(ExportPresets, LookupIsExact) {
  EXPECT_EQ(find_export_preset("wav24", false),
            (ExportPreset{"wav24", Format{Format::Wav{PcmDepth::Int24}}}));
  // Neither case nor surrounding space is forgiven. The flag is true in both calls, so the full
  // table is searched and only the spelling can cause the miss.
  EXPECT_FALSE(find_export_preset("WAV24", true));
  EXPECT_FALSE(find_export_preset(" wav24", true));
  // An id that exists only in the MP3 part of the table is unknown when that part is left out.
  EXPECT_FALSE(find_export_preset("mp3192", false));
  EXPECT_EQ(find_export_preset("mp3192", true)->format, (Format{Format::Mp3{192}}));
  EXPECT_EQ(find_export_preset("mp3192").has_value(), find_lame_library().has_value());
}

TEST(ExportFormatText, ExtensionsAndLabels) {
  struct Case {
    Format format;
    std::string extension;
    std::string english;
  };
  const std::vector<Case> cases{
      {Format{Format::Wav{PcmDepth::Int16}}, "wav", "WAV 16 bit"},
      {Format{Format::Wav{PcmDepth::Int32}}, "wav", "WAV 32 bit"},
      {Format{Format::Wav{PcmDepth::Float32}}, "wav", "WAV 32 bit float"},
      {Format{Format::Aiff{PcmDepth::Int24}}, "aiff", "AIFF 24 bit"},
      {Format{Format::Aiff{PcmDepth::Float32}}, "aiff", "AIFF 32 bit float"},
      {Format{Format::Flac{24}}, "flac", "FLAC 24 bit"},
      {Format{Format::Opus{96}}, "opus", "Opus 96 kbps"},
      {Format{Format::Mp3{320}}, "mp3", "MP3 320 kbps"},
      {Format{Format::Aac{256}}, "m4a", "AAC (M4A) 256 kbps"},
  };
  // The label is asked for in English here; the wording in other languages has its own test.
  for (const auto& test : cases) {
    EXPECT_EQ(export_extension(test.format), test.extension);
    EXPECT_EQ(export_label(test.format, l10n::Language::en), test.english);
  }
}

// Only the word for "bit" changes with the language, in its spelling, capital or plural. The two
// checks after the loop show that "float" and "kbps" stay as they are.
TEST(ExportFormatText, BitWordPerLanguage) {
  const Format flac{Format::Flac{16}};
  const std::vector<std::pair<l10n::Language, std::string>> cases{
      {l10n::Language::en, "FLAC 16 bit"},  {l10n::Language::de, "FLAC 16 Bit"},
      {l10n::Language::fr, "FLAC 16 bits"}, {l10n::Language::es, "FLAC 16 bits"},
      {l10n::Language::hu, "FLAC 16 bit"},  {l10n::Language::sk, "FLAC 16 bit"},
      {l10n::Language::ro, "FLAC 16 biți"},
  };
  for (const auto& [language, label] : cases) {
    EXPECT_EQ(export_label(flac, language), label);
  }
  EXPECT_EQ(export_label(Format{Format::Wav{PcmDepth::Float32}}, l10n::Language::de), "WAV 32 Bit float");
  EXPECT_EQ(export_label(Format{Format::Opus{96}}, l10n::Language::ro), "Opus 96 kbps");
}

TEST(OpenableTypes, ExtensionsInOrder) {
  EXPECT_EQ(openable_extensions(),
            (std::vector<std::string_view>{"zsound", "wav", "wave", "aif", "aiff", "aifc", "caf", "flac",
                                           "mp3", "ogg", "opus", "m4a", "aac", "mp4", "mov", "m4v",
                                           "webm", "mka"}));
}

// The answer comes from the last extension of the final path component, in any case. So
// "song.mp3.txt" fails on "txt", and ".wav" fails because a leading dot starts a name and not an
// extension.
TEST(OpenableTypes, CanOpenPathLooksAtTheNameOnly) {
  const std::vector<std::pair<std::string, bool>> cases{
      {"/talks/Interview.FLAC", true},
      {"Take.Wav", true},
      {"project.zsound", true},
      {"folder.wav", true},
      {"archive.tar.gz", false},
      {".wav", false},
      {"name.", false},
      {"noextension", false},
      {"/talks/..", false},
      {"/", false},
      {"", false},
      {"song.mp3.txt", false},
      {std::string("bad.w\xff" "v"), false},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(can_open_path(path), expected) << path;
  }
}

// The result is the lower-case spelling from the table, not the text of the path: "Interview.FLAC"
// gives "flac". A name with no openable extension gives nullopt.
TEST(OpenableTypes, TheExtensionFoundIsTheTablesOwnForm) {
  const std::vector<std::pair<std::string, std::optional<std::string_view>>> cases{
      {"/talks/Interview.FLAC", "flac"},
      {"Episode.ZSound", "zsound"},
      {"take.one.Wav", "wav"},
      {"archive.tar.gz", std::nullopt},
      {".zsound", std::nullopt},
  };
  for (const auto& [path, expected] : cases) {
    EXPECT_EQ(openable_extension(path), expected) << path;
  }
}

}  // namespace
}  // namespace sound_app::audio
