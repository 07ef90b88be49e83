/*
 * Follows the language choice from bottom to top: tags to a language, locale variables to tags,
 * and a preference byte to ui_language. The tests that read the environment set all four locale
 * variables, so the machine's own settings cannot change the outcome, and they are left out on
 * Apple platforms.
 */
#include "texts/system_language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/preferred_languages.h"
#include "texts/language.h"
#include "texts/tests/language_guard.h"

namespace l10n {
namespace {

TEST(LanguageFromTags, TheFirstTagNamingOneOfTheSevenWins) {
  struct Case {
    std::vector<std::string> tags;
    Language language;
  };
  // A tag that names none of the seven is passed over, not treated as English: "eng" before "fr"
  // gives French. "EN-gb" before "de" does match, so German is never reached. An empty list falls
  // back to English.
  const Case cases[] = {
      {{"pt-BR", "de-AT"}, Language::de},
      {{"zh-Hans"}, Language::en},
      {{"en_GB"}, Language::en},
      {{"EN"}, Language::en},
      {{"eng"}, Language::en},
      {{"eng", "fr"}, Language::fr},
      {{"hu-HU", "en-US"}, Language::hu},
      {{"EN-gb", "de"}, Language::en},
      {{"sk"}, Language::sk},
      {{"ro_RO"}, Language::ro},
      {{"fr.UTF-8"}, Language::fr},
      {{"de@euro"}, Language::de},
      {{"-x", "es"}, Language::es},
      {{"", "C", "POSIX", "fil", "ro"}, Language::ro},
      {{}, Language::en},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(language_from_tags(c.tags), c.language) << ::testing::PrintToString(c.tags);
  }
}

#ifndef __APPLE__
TEST(SystemLanguage, ComesFromTheLocaleEnvironment) {
  struct Case {
    const char *language, *lc_all, *lc_messages, *lang;
    Language expected;
  };
  // LANGUAGE is a colon-separated list and comes first. LC_ALL set to "C" hides the German LANG,
  // so the result is English, while "::it" names no interface language and lets LANG decide.
  const Case cases[] = {
      {"pt_BR:de", "", "", "", Language::de},     {"", "", "", "hu_HU.UTF-8", Language::hu},
      {"", "C", "", "de_DE.UTF-8", Language::en}, {"", "", "", "", Language::en},
      {"", "", "sk_SK", "de_DE", Language::sk},   {"::it", "", "", "ro_RO.UTF-8", Language::ro},
  };
  for (const Case& c : cases) {
    // Constructed inside the loop so that each case's variables are put back before the next case
    // saves and sets its own.
    testing::LocaleEnvironment environment(c.language, c.lc_all, c.lc_messages, c.lang);
    EXPECT_EQ(ui::detect_system_language(), c.expected)
        << c.language << "|" << c.lc_all << "|" << c.lc_messages << "|" << c.lang;
  }
}

// Empty LANGUAGE entries are dropped, and LANG is not listed because LC_MESSAGES is already set.
TEST(PreferredLanguages, ListLanguageEntriesThenTheFirstLocaleSet) {
  testing::LocaleEnvironment environment("fr:de_AT::", "", "it_IT", "de_DE");
  EXPECT_EQ(platform::preferred_languages(), (std::vector<std::string>{"fr", "de_AT", "it_IT"}));
}

TEST(LanguagePreference, ByteOrTheSystemsLanguage) {
  testing::UiLanguageGuard guard;
  testing::LocaleEnvironment environment("", "", "", "ro_RO.UTF-8");
  EXPECT_EQ(language_for_preference(3), Language::es);
  EXPECT_EQ(language_for_preference(6), Language::ro);
  // A preference byte is capped, not wrapped: 9 gives Romanian, where language_slot would give
  // French.
  EXPECT_EQ(language_for_preference(9), Language::ro);
  EXPECT_EQ(language_for_preference(0), Language::en);
  // 255 is the one byte here that consults the environment, set to Romanian above.
  EXPECT_EQ(language_for_preference(255), Language::ro);
  apply_language_preference(4);
  EXPECT_EQ(ui_language.load(), 4);
  apply_language_preference(255);
  EXPECT_EQ(ui_language.load(), 6);
}

TEST(LanguagePreference, ChangesWriteTheLanguageOnlyWhenTheByteDiffers) {
  testing::UiLanguageGuard guard;
  testing::LocaleEnvironment environment("de", "", "", "");
  ui_language.store(4);
  update_language_preference(4, 4);
  EXPECT_EQ(ui_language.load(), 4);
  // Stores a language that byte 4 does not name, so an unwanted write of 4 would be seen; after
  // the first call it would go unnoticed.
  ui_language.store(2);
  update_language_preference(4, 4);
  EXPECT_EQ(ui_language.load(), 2);
  update_language_preference(4, 255);
  // The new byte 255 resolves through LANGUAGE "de" to 1.
  EXPECT_EQ(ui_language.load(), 1);
  update_language_preference(255, 9);
  EXPECT_EQ(ui_language.load(), 6);
}
#endif

}  // namespace
}  // namespace l10n
