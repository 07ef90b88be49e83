/*
 * Gives a test its own temporary folder together with helpers to write, read and list files in it.
 * The folder exists from SetUp to TearDown, so a derived fixture that overrides these calls the
 * base SetUp first and the base TearDown last.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <string>

#include "base/testing/temp_folder.h"

namespace base::testing {

// A fresh folder per test, removed afterwards, with small file helpers.
class FileTestFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    temporary_.emplace();
    folder_ = temporary_->path();
    ASSERT_FALSE(HasFailure());
  }
  void TearDown() override { temporary_.reset(); }

  std::filesystem::path path(const std::string& name) const { return folder_ / name; }

  static void write_text(const std::filesystem::path& path, const std::string& text) {
    // The unnamed stream is closed at the end of the statement, so the text is on file when the
    // function returns.
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
  }
  // A file that cannot be opened reads as an empty string.
  static std::string read_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Lists bare names, folders included, without descending into them.
  std::set<std::string> entries() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  std::filesystem::path folder_;

 private:
  // Optional, so that SetUp and TearDown decide when the folder comes and goes.
  std::optional<TempFolder> temporary_;
};

}  // namespace base::testing
