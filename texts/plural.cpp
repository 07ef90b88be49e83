/*
 * Picks the plural form by language and count, then fills the count into that form's text. The
 * numbers returned by plural_form are the indices of CountedText, so both must keep the order one,
 * few, many.
 */
#include "texts/plural.h"

#include <fmt/format.h>

#include "base/fill_placeholders.h"

namespace l10n {

std::size_t plural_form(Language language, std::uint64_t n) {
  constexpr std::size_t one = 0, few = 1, many = 2;
  switch (language) {
    case Language::fr:
      return n <= 1 ? one : many;
    case Language::sk:
      return n == 1 ? one : (n >= 2 && n <= 4) ? few : many;
    case Language::ro: {
      if (n == 1) return one;
      const std::uint64_t rest = n % 100;
      // Only the last two digits count: 101 leaves 1 and takes few, 120 leaves 20 and takes many.
      // Zero needs its own test, since 100 also leaves 0 but takes many.
      return n == 0 || (rest >= 1 && rest <= 19) ? few : many;
    }
    case Language::en:
    case Language::de:
    case Language::es:
    case Language::hu:
      break;
  }
  return n == 1 ? one : many;
}

}  // namespace l10n

namespace ui {

std::string plural_text(std::string_view one, std::string_view few, std::string_view many,
                        std::uint64_t n) {
  return plural_text(l10n::CountedText{one, few, many}, n);
}

std::string plural_text(const l10n::CountedText& forms, std::uint64_t n) {
  const std::string count = fmt::format("{}", n);
  return fill_placeholders(forms[l10n::plural_form(l10n::current_language(), n)], {{"n", count}});
}

}  // namespace ui
