/*
 * Builds the list of entries to offer from the folders under the recovery root, newest first,
 * together with the locks that keep other instances off them. A folder is scanned or removed only
 * after its lock was taken. At start-up the search comes before this instance's own folder is
 * made, so it cannot meet that folder.
 */
#include "document/journal/gone_instances.h"

#include <algorithm>
#include <system_error>

#include "document/journal/recovery_folder.h"

namespace sound_app::document {

namespace fs = std::filesystem;

GoneInstances find_gone_instances(const fs::path& root) {
  GoneInstances found;
  std::error_code error;
  for (fs::directory_iterator it(root, error), end; !error && it != end; it.increment(error)) {
    const fs::path folder = it->path();
    std::error_code status_error;
    if (!is_instance_folder_name(folder.filename().native()) ||
        fs::symlink_status(folder, status_error).type() != fs::file_type::directory) {
      continue;
    }
    std::optional<InstanceLock> lock = InstanceLock::take(folder);
    if (!lock) {
      continue;
    }
    std::vector<JournalEntry> entries = Journal::scan(folder);
    // The lock file alone is no entry, so remove_all takes it along with the folder.
    if (entries.empty()) {
      std::error_code ignored;
      fs::remove_all(folder, ignored);
      continue;
    }
    std::ranges::move(entries, std::back_inserter(found.entries));
    // Moving the lock out keeps it held; left in the local variable it would be released at the
    // end of this pass.
    found.claims.push_back(std::move(*lock));
  }
  std::ranges::stable_sort(found.entries, std::ranges::greater(), [](const JournalEntry& entry) {
    return entry.info.saved_at;
  });
  return found;
}

GoneInstances start_recovery(const std::optional<fs::path>& data_folder) {
  if (!data_folder) {
    return {};
  }
  const fs::path root = recovery_root(*data_folder);
  GoneInstances gone = find_gone_instances(root);
  if (std::optional<RecoveryFolder> own = make_instance_folder(root)) {
    set_recovery_folder(std::move(*own));
  }
  return gone;
}

}  // namespace sound_app::document
