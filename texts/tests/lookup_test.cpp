/*
 * Checks the two ways to reach a text, by explicit language and through ui_language, and the
 * getters built on them. Tests that write ui_language hold a UiLanguageGuard, because the variable
 * is shared by the whole process and a leftover value would reach later tests.
 */
#include "texts/lookup.h"

#include <gtest/gtest.h>

#include "texts/tests/flat_texts.h"
#include "texts/tests/language_guard.h"

namespace l10n {
namespace {

// Compares addresses rather than strings, so it proves that both overloads return the very same
// instance, not merely one with equal content.
TEST(Lookup, AnyByteSelectsOneOfTheSevenInstances) {
  testing::UiLanguageGuard guard;
  // Bytes above 6 wrap modulo 7: 7 gives 0, 9 gives 2, 13 gives 6, and 255 gives 3 because 252 is
  // a multiple of 7.
  const std::pair<std::uint8_t, Language> cases[] = {
      {0, Language::en}, {1, Language::de},  {2, Language::fr},  {3, Language::es},
      {4, Language::hu}, {5, Language::sk},  {6, Language::ro},  {7, Language::en},
      {9, Language::fr}, {13, Language::ro}, {255, Language::es}};
  for (const auto& [byte, language] : cases) {
    ui_language.store(byte);
    // The cast makes the trace print a number; a std::uint8_t would be shown as a character.
    SCOPED_TRACE(static_cast<int>(byte));
    EXPECT_EQ(current_language(), language);
    EXPECT_EQ(&texts<EditorTexts>(), &texts<EditorTexts>(language));
    EXPECT_EQ(&texts<ShellTexts>(), &texts<ShellTexts>(language));
    EXPECT_EQ(&texts<UiTexts>(), &texts<UiTexts>(language));
    EXPECT_EQ(&texts<StartTexts>(), &texts<StartTexts>(language));
    EXPECT_EQ(&texts<AiConnectTexts>(), &texts<AiConnectTexts>(language));
    EXPECT_EQ(&texts<ModelTexts>(), &texts<ModelTexts>(language));
    EXPECT_EQ(&texts<WidgetTexts>(), &texts<WidgetTexts>(language));
  }
}

// A swapped or repeated table entry shows up here as a text in the wrong language, which the
// address comparison above cannot notice.
TEST(Lookup, TheSevenInstancesAreDistinctAndInLanguageOrder) {
  EXPECT_EQ(texts<EditorTexts>(Language::de).unnamed_chapter, "Kapitel {n}");
  EXPECT_EQ(texts<EditorTexts>(Language::fr).unnamed_chapter, "Chapitre {n}");
  EXPECT_EQ(texts<EditorTexts>(Language::es).unnamed_chapter, "Capítulo {n}");
  EXPECT_EQ(texts<EditorTexts>(Language::hu).unnamed_chapter, "{n}. fejezet");
  EXPECT_EQ(texts<EditorTexts>(Language::sk).unnamed_chapter, "Kapitola {n}");
  EXPECT_EQ(texts<EditorTexts>(Language::ro).unnamed_chapter, "Capitolul {n}");
  EXPECT_EQ(texts<ShellTexts>(Language::de).quit_app, "{app} beenden");
  EXPECT_EQ(texts<ShellTexts>(Language::de).menu_file, "Ablage");
}

// Reads the initial value of the variable, so it holds only while tests that ran earlier in the
// process have put ui_language back.
TEST(Lookup, UntilStartUpTheLanguageIsEnglish) { EXPECT_EQ(ui_language.load(), 0); }

// The function pointers are taken once, under English, and are not renewed: the later calls give
// Slovak and Romanian because each call loads ui_language afresh.
TEST(Getters, ReadTheLanguageCurrentAtTheCall) {
  testing::UiLanguageGuard guard;
  ui_language.store(0);
  const TextGetter chapter = getter<&EditorTexts::unnamed_chapter>;
  const TextGetter audio_page = getter<&EditorTexts::settings_audio>;
  const TextGetter next = getter<&WidgetTexts::next>;
  EXPECT_EQ(chapter(), "Chapter {n}");
  EXPECT_EQ(audio_page(), "Audio");
  EXPECT_EQ(next(), "Next");
  ui_language.store(static_cast<std::uint8_t>(Language::sk));
  EXPECT_EQ(chapter(), "Kapitola {n}");
  EXPECT_EQ(next(), "Ďalej");
  ui_language.store(static_cast<std::uint8_t>(Language::ro));
  EXPECT_EQ(chapter(), "Capitolul {n}");
}

// Needs no guard: a titled getter reads from the instance passed to it and never looks at
// ui_language.
TEST(Getters, TitledGetterTakesTheGivenLanguage) {
  const TitledTextGetter export_pair =
      titled_getter<&EditorTexts::export_title, &EditorTexts::export_explanation>;
  EXPECT_EQ(export_pair(texts<EditorTexts>(Language::en)),
            TitledText("Export", "Save a copy to share, upload or send."));
  const TitledTextGetter advanced =
      titled_getter<&EditorTexts::advanced_mode, &EditorTexts::advanced_mode_hint>;
  EXPECT_EQ(advanced(texts<EditorTexts>(Language::en)).second,
            "Shows every effect, the analysis, the mixer and volume lanes.");
}

// The text is part of the template argument, so each label has its own function, and changing
// ui_language cannot affect what it returns.
TEST(Getters, FixedLabelsAreTheSameInEveryLanguage) {
  testing::UiLanguageGuard guard;
  const std::pair<TextGetter, std::string_view> labels[] = {
      {fixed_label<"31 Hz">, "31 Hz"},   {fixed_label<"63 Hz">, "63 Hz"},
      {fixed_label<"125 Hz">, "125 Hz"}, {fixed_label<"250 Hz">, "250 Hz"},
      {fixed_label<"500 Hz">, "500 Hz"}, {fixed_label<"1 kHz">, "1 kHz"},
      {fixed_label<"2 kHz">, "2 kHz"},   {fixed_label<"4 kHz">, "4 kHz"},
      {fixed_label<"8 kHz">, "8 kHz"},   {fixed_label<"16 kHz">, "16 kHz"},
      {fixed_label<"50 Hz">, "50 Hz"},   {fixed_label<"60 Hz">, "60 Hz"}};
  for (const Language language : testing::all_languages) {
    ui_language.store(static_cast<std::uint8_t>(language));
    for (const auto& [label, text] : labels) {
      EXPECT_EQ(label(), text);
    }
  }
}

}  // namespace
}  // namespace l10n
