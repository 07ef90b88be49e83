/*
 * Creates a uniquely named folder in the system's temporary directory and deletes it with its
 * contents when the object goes out of scope.
 */
#pragma once

// A fresh folder per test, for the favourites tests.

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sound_app::dsp::testing {

class TempFolder {
 public:
  TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "orv-rack-XXXXXX").string();
    // mkdtemp overwrites the X characters in place, so it needs a mutable buffer.
    path_ = ::mkdtemp(pattern.data());
  }
  ~TempFolder() {
    std::error_code ignored;
    // Gives the owner access again first, since a folder that a test made unwritable could not be
    // emptied. Errors are swallowed because a destructor must not throw.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  // A copy would delete the same folder a second time, possibly while the other object still uses
  // it.
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace sound_app::dsp::testing
