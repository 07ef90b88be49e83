#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace base::testing {

// A fresh folder under the system's temporary folder, removed with everything
// in it when the value goes away. Its owner gets every right on it back first,
// so a test that took some away still leaves nothing behind.
class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-test-XXXXXX").string();
    made_ = ::mkdtemp(pattern.data()) != nullptr;
    if (!made_) {
      ADD_FAILURE() << "cannot make a temporary folder";
    }
    path_ = pattern;
  }
  ~TempFolder() {
    if (!made_) return;
    std::error_code ignored;
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::filesystem::path& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
  bool made_ = false;
};

}  // namespace base::testing
