/*
 * Makes this process's recovery folder and publishes it through one atomic pointer.
 * make_instance_folder returns the folder together with its lock, set_recovery_folder installs the
 * pair, and recovery_folder hands out the pointer, which is null until then. The installed value
 * is not deleted or replaced, so a pointer once obtained stays valid.
 */
#include "document/journal/recovery_folder.h"

#include <unistd.h>

#include <atomic>
#include <array>
#include <cerrno>
#include <cstdint>
#include <string>
#include <system_error>

#include "base/hex_text.h"
#include "platform/rename_no_replace.h"

namespace sound_app::document {

namespace {

constexpr int kNameAttempts = 8;

std::optional<std::string> random_folder_name() {
  std::array<std::uint8_t, 8> bytes{};
  if (::getentropy(bytes.data(), bytes.size()) != 0) {
    return std::nullopt;
  }
  return base::lower_hex_text(bytes);
}

std::atomic<RecoveryFolder*> the_folder{nullptr};

}  // namespace

std::filesystem::path recovery_root(const std::filesystem::path& data_folder) { return data_folder / "recovery"; }

bool is_instance_folder_name(std::string_view name) { return base::is_lower_hex_text(name, 16); }

std::optional<RecoveryFolder> make_instance_folder(const std::filesystem::path& root) {
  std::error_code error;
  std::filesystem::create_directories(root, error);
  if (error) {
    return std::nullopt;
  }
  std::string pattern = (root / ".new-XXXXXX").string();
  // mkdtemp writes the chosen name over the X characters in `pattern`, so the path can be built
  // only afterwards.
  if (::mkdtemp(pattern.data()) == nullptr) {
    return std::nullopt;
  }
  const std::filesystem::path fresh(pattern);
  std::optional<InstanceLock> lock = InstanceLock::take(fresh);
  if (lock) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
      const std::optional<std::string> name = random_folder_name();
      if (!name) {
        break;
      }
      const std::filesystem::path folder = root / *name;
      const int result = platform::rename_no_replace(fresh, folder);
      if (result == 0) {
        return RecoveryFolder{folder, std::move(*lock)};
      }
      // Only a name already taken is worth another draw; any other error would most likely come
      // back.
      if (result != EEXIST && result != ENOTEMPTY) {
        break;
      }
    }
  }
  // Reached with the temporary folder still under its first name; a failed removal is ignored.
  std::filesystem::remove_all(fresh, error);
  return std::nullopt;
}

void set_recovery_folder(RecoveryFolder folder) {
  auto* value = new RecoveryFolder(std::move(folder));
  RecoveryFolder* expected = nullptr;
  if (!the_folder.compare_exchange_strong(expected, value)) {
    delete value;
  }
}

const RecoveryFolder* recovery_folder() { return the_folder.load(); }

}  // namespace sound_app::document
