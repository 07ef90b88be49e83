#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string_view>

#include "base/testing/temp_folder.h"

namespace sound_app::audio::testing {

// A temporary folder that also writes the files a test reads.
class TempFolder : public base::testing::TempFolder {
 public:
  // Writes the bytes to the file at `relative`, making its folders.
  std::filesystem::path write(const std::filesystem::path& relative, std::span<const std::uint8_t> bytes) const {
    const std::filesystem::path file = path() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
  }
  std::filesystem::path write(const std::filesystem::path& relative, std::string_view text) const {
    return write(relative, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  }
};

}  // namespace sound_app::audio::testing
