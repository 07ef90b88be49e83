/*
 * Checks the texts shown for speech, translation and picture models: titles, descriptions,
 * download questions and sizes. The functions under test take no language argument but read the
 * global l10n::ui_language, so a test picks a language with use before it asks for a text.
 */
#include "speech/model_texts.h"

#include <gtest/gtest.h>

#include "texts/language.h"

namespace ml {
namespace {

class ModelTextsTest : public ::testing::Test {
 protected:
  // The language is global to the process, so it is set back here or the next test would start in
  // the one left behind.
  void TearDown() override { l10n::ui_language.store(0); }
  static void use(l10n::Language language) { l10n::ui_language.store(static_cast<std::uint8_t>(language)); }
};

TEST_F(ModelTextsTest, DescriptionsAndQuestionsByModelId) {
  // An unknown language code reads as English: "sk" does, and so does "de-x", which is everything
  // after the first code. An id without a second language, or in other letter case, gets the
  // runtime's text.
  const struct {
    const char* id;
    const char* title;
    const char* question;
  } rows[] = {
      {"speech-base", "Quick speech model", "Download the quick speech model?"},
      {"speech-small", "Better speech model", "Download the better speech model?"},
      {"speech-best", "Best speech model", "Download the best speech model?"},
      {"people", "People finder", "Download the people finder?"},
      {"translate-hu-de", "Translation Hungarian → German", "Download the Hungarian → German translation model?"},
      {"translate-en-sk", "Translation English → English", "Download the English → English translation model?"},
      {"translate-ro-de-x", "Translation Romanian → English", "Download the Romanian → English translation model?"},
      {"translate-hu", "Picture model runtime", "Download the picture model runtime?"},
      {"Speech-Base", "Picture model runtime", "Download the picture model runtime?"},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(model_description(row.id).first, row.title) << row.id;
    EXPECT_EQ(model_download_question(row.id), row.question) << row.id;
  }
  EXPECT_EQ(model_description("translate-hu-de").second, "Translates documents on this computer.");
  EXPECT_EQ(model_description("speech-best").second, "The most accurate in every language. Takes longer.");
  // Equal data pointers show that both calls give a view of the same stored text, not of a new
  // string for each call.
  EXPECT_EQ(model_description("translate-hu-de").first.data(), model_description("translate-hu-de").first.data())
      << "one kept copy per text";
}

TEST_F(ModelTextsTest, TextsFollowTheCurrentLanguage) {
  use(l10n::Language::de);
  EXPECT_EQ(language_name("hu"), "Ungarisch");
  // Asks just that the text is no longer the English one, so the translation can be reworded
  // without touching this test.
  EXPECT_NE(model_description("speech-small").first, "Better speech model");
}

TEST_F(ModelTextsTest, DownloadSizes) {
  // Below 1'000'000'000 bytes sizes are whole megabytes, at least 1, so 999'999'999 rounds to
  // "1000 MB" and not to a gigabyte. From there on one decimal is kept: 1.25 is an exact half and
  // goes to the even 1.2, while 1.05 is stored slightly above the half and gives 1.1. The language
  // sets the decimal sign and the unit.
  const struct {
    std::uint64_t bytes;
    l10n::Language language;
    const char* text;
  } rows[] = {
      {0, l10n::Language::en, "1 MB"},
      {999'999, l10n::Language::en, "1 MB"},
      {1'499'999, l10n::Language::en, "1 MB"},
      {1'500'000, l10n::Language::en, "2 MB"},
      {999'999'999, l10n::Language::en, "1000 MB"},
      {1'000'000'000, l10n::Language::en, "1.0 GB"},
      {1'250'000'000, l10n::Language::en, "1.2 GB"},
      {1'050'000'000, l10n::Language::en, "1.1 GB"},
      {1'500'000'000, l10n::Language::de, "1,5 GB"},
      {1'500'000'000, l10n::Language::fr, "1,5 Go"},
      {2'000'000, l10n::Language::fr, "2 Mo"},
  };
  for (const auto& row : rows) {
    use(row.language);
    EXPECT_EQ(format_download_size(row.bytes), row.text) << row.bytes;
  }
}

}  // namespace
}  // namespace ml
