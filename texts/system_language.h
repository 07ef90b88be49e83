#pragma once

#include <span>
#include <string>

#include "texts/language.h"

namespace l10n {

// The first of the tags (in order of preference) that names one of the interface languages,
// English when none does. A tag counts by what stands before its first "-", ".", "_" or "@",
// ASCII-lower-cased: exactly one of the seven two-letter codes.
Language language_from_tags(std::span<const std::string> tags);

}  // namespace l10n

namespace ui {

// The interface language that the system's preferred languages ask for; English when none
// of them is one of the seven. Cannot fail.
l10n::Language detect_system_language();

}  // namespace ui
