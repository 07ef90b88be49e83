/*
 * Keeps the time of the last update check in a small JSON file. `write_stamp` stores what
 * `stamp_text` formats, and `read_stamp` takes it back through `stamp_of_text`. A missing folder
 * or file and unusable text all read as 0, so callers cannot tell them from a stored 0.
 */
#include "shell/update/update_stamp.h"

#include <fmt/format.h>

#include "base/json/json.h"
#include "base/state_file.h"
#include "base/read_file_limited.h"

namespace shell::update {
namespace {

constexpr std::string_view kStampFile = "update-check.json";
constexpr std::uint64_t kStampFileLimit = 4096;

}  // namespace

// Doubled braces are fmt's escape for single ones; the middle pair takes the number.
std::string stamp_text(std::uint64_t last_check) { return fmt::format("{{\n  \"last_check\": {}\n}}", last_check); }

std::uint64_t stamp_of_text(std::string_view text) {
  const auto value = base::json::parse(text);
  if (!value) {
    return 0;
  }
  // Read into a local and returned only on success, so a failed read yields 0.
  std::uint64_t last_check = 0;
  if (!base::json::RecordReader("Stamp").required("last_check", base::json::into(last_check)).read(*value)) {
    return 0;
  }
  return last_check;
}

std::uint64_t read_stamp(const std::optional<std::filesystem::path>& data_folder) {
  if (!data_folder) {
    return 0;
  }
  const auto bytes = base::read_file_limited(*data_folder / kStampFile, kStampFileLimit);
  return bytes ? stamp_of_text(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size())) : 0;
}

void write_stamp(const std::optional<std::filesystem::path>& data_folder, std::uint64_t last_check) {
  if (data_folder) {
    // The result is dropped on purpose: a stamp that could not be saved must not fail the check it
    // belongs to.
    [[maybe_unused]] const auto written = base::write_state_file(*data_folder / kStampFile, stamp_text(last_check));
  }
}

}  // namespace shell::update
