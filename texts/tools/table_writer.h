#pragma once

#include <string>
#include <vector>

#include "texts/tools/language_tables.h"

namespace text_tables {

struct GeneratedFile {
  std::string path;  // relative to the output folder
  std::string contents;
};

// The header include/texts/text_groups.h (the group records, from English's names and shapes,
// and each group's array of seven instances), include/texts/text_fields.h (a visitor of each
// group's fields by name) and text_tables.cpp, which defines the instances as constants.
std::vector<GeneratedFile> generate_sources(const std::vector<LanguageTables>& languages);

}  // namespace text_tables
