#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "base/testing/temp_folder.h"

namespace base::testing {

// The fixture form of TempFolder: a fresh folder per test, removed afterwards,
// with its file routines under short names.
class FileTestFolder : public ::testing::Test {
 protected:
  std::filesystem::path path(const std::string& name) const { return folder_ / name; }

  static void write_text(const std::filesystem::path& path, const std::string& text) { write_file(path, text); }
  static std::string read_text(const std::filesystem::path& path) { return read_file_text(path); }
  std::set<std::string> entries() const { return temporary_.entries(); }

 private:
  TempFolder temporary_;

 protected:
  std::filesystem::path folder_ = temporary_.path();
};

}  // namespace base::testing
