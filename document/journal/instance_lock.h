#pragma once

#include <filesystem>
#include <optional>

#include "base/file.h"

namespace sound_app::document {

// The exclusive advisory lock (flock) on an instance folder's "session.lock"
// that marks the folder as owned by a running instance. The lock lasts while
// the value lives and goes with the process, however it ends.
class InstanceLock {
 public:
  static constexpr const char* kFileName = "session.lock";

  // Opens `folder`/session.lock for writing (made with mode 0666 when absent,
  // never truncated, never through a symbolic link) and takes the lock without
  // waiting. Nothing when the file cannot be opened or another holds the lock.
  [[nodiscard]] static std::optional<InstanceLock> take(const std::filesystem::path& folder);

 private:
  explicit InstanceLock(base::File file) : file_(std::move(file)) {}

  base::File file_;
};

}  // namespace sound_app::document
