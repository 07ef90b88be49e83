/*
 * Tests the choice of form on its own, with the language as an argument, and then the finished
 * text, where the language comes from ui_language. The counts sit at the edges of the rules, where
 * a form changes.
 */
#include "texts/plural.h"

#include <gtest/gtest.h>

#include "texts/lookup.h"
#include "texts/tests/language_guard.h"

namespace l10n {
namespace {

TEST(PluralForm, EachLanguageChoosesByItsRule) {
  // Forms: 0 one, 1 few, 2 many; columns fr, en, sk, ro, hu.
  struct Case {
    std::uint64_t n;
    std::size_t fr, en, sk, ro, hu;
  };
  // For Romanian, 19 to 20 and 100 to 101 are the turning points; 111 leaves 11 and takes few. The
  // largest 64-bit value ends in 15, so it takes few as well.
  const Case cases[] = {{0, 0, 2, 2, 1, 2},   {1, 0, 0, 0, 0, 0},
                        {2, 2, 2, 1, 1, 2},   {3, 2, 2, 1, 1, 2},
                        {4, 2, 2, 1, 1, 2},   {5, 2, 2, 2, 1, 2},
                        {19, 2, 2, 2, 1, 2},  {20, 2, 2, 2, 2, 2},
                        {21, 2, 2, 2, 2, 2},  {100, 2, 2, 2, 2, 2},
                        {101, 2, 2, 2, 1, 2}, {111, 2, 2, 2, 1, 2},
                        {120, 2, 2, 2, 2, 2}, {18446744073709551615ull, 2, 2, 2, 1, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.n);
    EXPECT_EQ(plural_form(Language::fr, c.n), c.fr);
    EXPECT_EQ(plural_form(Language::en, c.n), c.en);
    // German and Spanish share the English column, since plural_form gives them the same rule.
    EXPECT_EQ(plural_form(Language::de, c.n), c.en);
    EXPECT_EQ(plural_form(Language::es, c.n), c.en);
    EXPECT_EQ(plural_form(Language::sk, c.n), c.sk);
    EXPECT_EQ(plural_form(Language::ro, c.n), c.ro);
    EXPECT_EQ(plural_form(Language::hu, c.n), c.hu);
  }
}

TEST(PluralText, FillsTheCurrentLanguagesFormWithTheCount) {
  testing::UiLanguageGuard guard;
  struct Case {
    Language language;
    std::uint64_t n;
    std::string_view text;
  };
  // French treats 0 as singular while English does not, and 1000000 comes out without digit
  // grouping.
  const Case cases[] = {
      {Language::en, 1, "1 step"},      {Language::en, 0, "0 steps"},
      {Language::fr, 0, "0 étape"},     {Language::sk, 3, "3 kroky"},
      {Language::sk, 5, "5 krokov"},    {Language::ro, 5, "5 pași"},
      {Language::ro, 21, "21 de pași"}, {Language::ro, 101, "101 pași"},
      {Language::hu, 7, "7 lépés"},     {Language::de, 1000000, "1000000 Schritte"}};
  for (const Case& c : cases) {
    ui_language.store(static_cast<std::uint8_t>(c.language));
    EXPECT_EQ(ui::plural_text(texts<StartTexts>().step_count, c.n), c.text);
  }
  ui_language.store(static_cast<std::uint8_t>(Language::sk));
  // The overload with three separate strings must keep their order: 2 is few in Slovak, the second
  // one.
  EXPECT_EQ(ui::plural_text("{n} krok", "{n} kroky", "{n} krokov", 2), "2 kroky");
  // Every {n} in the chosen form is replaced, not just the first.
  EXPECT_EQ(ui::plural_text("one", "few", "many {n} and {n}", 9), "many 9 and 9");
}

}  // namespace
}  // namespace l10n
