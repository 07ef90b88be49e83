#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "texts/language.h"

namespace l10n {

// A counted message: the forms for one, for a few and for many, each carrying {n}.
using CountedText = std::array<std::string_view, 3>;

// Which form (0 one, 1 few, 2 many) a language takes for the count n.
std::size_t plural_form(Language language, std::uint64_t n);

}  // namespace l10n

namespace ui {

// The form of a counted message that the current language takes for n, with {n} replaced
// by n in decimal digits.
std::string plural_text(std::string_view one, std::string_view few, std::string_view many,
                        std::uint64_t n);
std::string plural_text(const l10n::CountedText& forms, std::uint64_t n);

}  // namespace ui
