#pragma once

#include <unistd.h>

#include <filesystem>
#include <utility>

namespace base {

// Removes a temporary file when it goes out of scope, unless the work that made it succeeded
// (the file was renamed into place, or is to stay).
class TemporaryFileGuard {
 public:
  explicit TemporaryFileGuard(std::filesystem::path path) : path_(std::move(path)) {}
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;
  ~TemporaryFileGuard() {
    if (!kept_) {
      ::unlink(path_.c_str());
    }
  }

  const std::filesystem::path& path() const { return path_; }
  void keep() { kept_ = true; }

 private:
  std::filesystem::path path_;
  bool kept_ = false;
};

}  // namespace base
