/*
 * Reduces each preferred-language tag to its primary part and returns the first that matches a
 * code in language_codes, so the order of the tags decides.
 */
#include "texts/system_language.h"

#include <algorithm>
#include <optional>
#include <string_view>

#include "platform/preferred_languages.h"

namespace l10n {
namespace {

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::optional<Language> language_of_tag(std::string_view tag) {
  // "hu_HU.UTF-8" is cut at "_" to "hu"; with no separator the whole tag stays, and "-x" leaves an
  // empty part that the size test rejects.
  const std::string_view primary = tag.substr(0, tag.find_first_of("-._@"));
  if (primary.size() != 2) {
    return std::nullopt;
  }
  const char code[2] = {ascii_lower(primary[0]), ascii_lower(primary[1])};
  const auto found = std::ranges::find(language_codes, std::string_view(code, 2));
  if (found == language_codes.end()) {
    return std::nullopt;
  }
  // The position in language_codes becomes the enum value, so that array must stay in Language
  // order.
  return static_cast<Language>(found - language_codes.begin());
}

}  // namespace

Language language_from_tags(std::span<const std::string> tags) {
  for (const std::string& tag : tags) {
    if (const auto language = language_of_tag(tag)) {
      return *language;
    }
  }
  return Language::en;
}

}  // namespace l10n

namespace ui {

l10n::Language detect_system_language() {
  return l10n::language_from_tags(platform::preferred_languages());
}

}  // namespace ui
