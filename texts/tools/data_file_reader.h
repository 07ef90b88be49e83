#pragma once

#include <expected>
#include <string>
#include <string_view>

#include "texts/tools/catalogue.h"

namespace text_tables {

// Reads the structure of a data file with the strict JSON kit: an object of groups, each an
// object of messages, each a text, a list of texts or a list of equally long rows of texts.
// Refuses what the kit refuses (malformed JSON, invalid UTF-8, a key given twice), naming the
// group and message where it happened, and any other shape. `path` names the file in errors.
[[nodiscard]] std::expected<DataFile, DataError> parse_data_file(std::string_view bytes,
                                                                 const std::string& path);

[[nodiscard]] std::expected<DataFile, DataError> read_data_file(const std::string& path);

}  // namespace text_tables
