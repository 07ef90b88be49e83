#pragma once

// What instances of the program that are gone left in their recovery folders.

#include <filesystem>
#include <optional>
#include <vector>

#include "document/journal/instance_lock.h"
#include "document/journal/journal.h"

namespace sound_app::document {

struct GoneInstances {
  // Newest first by saved_at; equal times keep the order they were found in.
  std::vector<JournalEntry> entries;
  // The locks of the folders the entries lie in, held until the question about
  // them is settled, so that no other instance offers the same work.
  std::vector<InstanceLock> claims;
};

// Looks at every folder of `root` with an instance folder's name (never
// through a symbolic link) whose lock can be taken: a folder with entries is
// claimed and its entries listed, one without is removed. Folders of running
// instances, other names and plain files are left alone.
GoneInstances find_gone_instances(const std::filesystem::path& root);

// The start-up's part: first what gone instances left under the data folder's
// recovery root, then this instance's own folder, set as the process's
// recovery folder. Without a data folder there is neither.
GoneInstances start_recovery(const std::optional<std::filesystem::path>& data_folder);

}  // namespace sound_app::document
