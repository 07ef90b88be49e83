#pragma once

#include <expected>
#include <string>
#include <vector>

#include "texts/tools/catalogue.h"

namespace text_tables {

// One language's complete texts: every group of group_specs, in that order, with English's
// messages in English's order.
struct LanguageTables {
  std::string code;
  std::vector<Group> groups;
};

// Checks English (every known group, usable names, well-formed non-empty texts) and every
// other language against it (every message of English and no other, English's shapes,
// well-formed non-empty texts with English's placeholders), then orders each language's
// messages as English's.
// `files` and `codes` are in Language order, English first.
[[nodiscard]] std::expected<std::vector<LanguageTables>, DataError> build_language_tables(
    const std::vector<DataFile>& files, const std::vector<std::string>& codes);

}  // namespace text_tables
