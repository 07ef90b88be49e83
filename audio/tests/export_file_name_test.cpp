/*
 * Checks the file name suggested for an export: the stem of the document's name with the extension
 * of the chosen format, or a translated "Untitled" when there is no stem.
 */
#include "audio/export/export_file_name.h"

#include <gtest/gtest.h>

#include <string>

#include "audio/export/export_presets.h"

namespace sound_app::audio {
namespace {

// The id must name an existing preset, since the lookup result is dereferenced unchecked.
ExportFormat preset(std::string_view id) { return find_export_preset(id)->format; }

// Only the last extension is replaced, so "interview.final.wav" keeps ".final". The leading dot of
// ".hidden" starts the stem, not an extension.
TEST(ExportFileName, TheStemOfTheNameTakesTheFormatsExtension) {
  const struct {
    std::string_view name;
    std::string_view preset;
    std::string expected;
  } cases[] = {
      {"interview.wav", "flac16", "interview.flac"},
      {"interview.wav", "aac256", "interview.m4a"},
      {"/home/me/takes/interview.final.wav", "opus96", "interview.final.opus"},
      {"no extension", "aiff24", "no extension.aiff"},
      {".hidden", "wav24", ".hidden.wav"},
      {"", "wav16", "Untitled.wav"},
      {"takes/", "flac24", "Untitled.flac"},
      {"..", "wav24", "Untitled.wav"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(export_file_name(c.name, preset(c.preset), l10n::Language::en), c.expected) << c.name;
  }
}

// The empty name forces the fallback, the part that depends on the language.
TEST(ExportFileName, AnUnnamedDocumentIsUntitledInEveryLanguage) {
  const struct {
    l10n::Language language;
    std::string expected;
  } cases[] = {
      {l10n::Language::en, "Untitled.wav"},  {l10n::Language::de, "Unbenannt.wav"},
      {l10n::Language::fr, "Sans titre.wav"}, {l10n::Language::es, "Sin título.wav"},
      {l10n::Language::hu, "Névtelen.wav"},  {l10n::Language::sk, "Bez názvu.wav"},
      {l10n::Language::ro, "Fără titlu.wav"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(export_file_name("", preset("wav24"), c.language), c.expected);
  }
}

}  // namespace
}  // namespace sound_app::audio
