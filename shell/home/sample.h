#pragma once

// The sample documents the program carries for practice: the start screen lists them and the
// guides' "Show me" opens them. A sample is never opened in place: installing it writes a copy
// under a free name into the data folder's "samples" folder (a folder of its own for a sample
// with companions) and opens the copy.

#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app.h"

namespace shell::home {

// A file installed beside a sample's document, which the document names.
struct Companion {
  std::string_view file_name;
  std::span<const std::uint8_t> bytes;
  friend bool operator==(const Companion&, const Companion&) = default;
};

struct Sample {
  std::string id;
  std::string title;    // in the current language, as the three texts below
  std::string summary;
  std::string detail;   // the kind and length
  std::string_view file_name;
  std::span<const std::uint8_t> bytes;  // the whole document file
  std::vector<Companion> companions;
  std::span<const std::uint8_t> picture;  // a 640 × 400 JPEG; empty when there is none
  // Read by the start screen; false for every built-in sample.
  bool flag = false;

  // A sample without companions and with the flag false.
  static Sample make(std::string id, std::string title, std::string summary, std::string detail,
                     std::string_view file_name, std::span<const std::uint8_t> bytes,
                     std::span<const std::uint8_t> picture);

  // Writes a copy into the samples folder of the installed data folder and asks the content to
  // open it after the current update. Without a data folder nothing happens; a failure is logged
  // and shown as a notice, and opens nothing.
  void install(ui::App& app) const;
};

// The six samples in the start screen's order, their texts in the current language.
std::vector<Sample> built_in_samples();

// The data folder the samples are installed under (none without a home folder), set at launch.
struct SamplesFolderGlobal {
  std::optional<std::filesystem::path> data_folder;
};

// Writes the sample's files into `samples_folder` (made with its ancestors when missing) under
// names still free; the installed document's path, or the error's text. Files written before a
// failure stay.
[[nodiscard]] std::expected<std::filesystem::path, std::string> install_sample_files(
    const Sample& sample, const std::filesystem::path& samples_folder);

}  // namespace shell::home
