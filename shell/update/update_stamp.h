#pragma once

// update-check.json in the data folder: when the last check that did not fail ended, in whole
// seconds since 1970. Reading and writing never fail visibly.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace shell::update {

// `{\n  "last_check": N\n}`.
std::string stamp_text(std::uint64_t last_check);
// The stamp of a file's text: 0 unless an object (or a one-element array) holds
// `last_check` once as an unsigned 64-bit integer, followed by nothing but white space.
std::uint64_t stamp_of_text(std::string_view text);

std::uint64_t read_stamp(const std::optional<std::filesystem::path>& data_folder);
// Failures are ignored; nothing is written without a data folder.
void write_stamp(const std::optional<std::filesystem::path>& data_folder, std::uint64_t last_check);

}  // namespace shell::update
