#pragma once

// This instance's autosave journal as the editor writes it: the entry store of the instance
// folder, with one lock per tab that serialises every writer and remover of the tab's journal
// folder, whether it runs on the main thread or in the background.

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "document/container_data.h"
#include "document/journal/journal.h"
#include "document/journal/journal_folder.h"
#include "document/session_file/project_file_error.h"

namespace sound_app::editor {

class TabJournals {
 public:
  explicit TabJournals(document::Journal store) : store_(std::move(store)) {}

  // The journal of this instance's recovery folder; none without one.
  static std::shared_ptr<TabJournals> current();

  const document::Journal& store() const { return store_; }

  // How many times the tab's files were removed: a background write that began before a
  // removal must write nothing.
  std::uint64_t removals(std::uint32_t tab_id);

  struct FolderWrite {
    enum class Outcome {
      Written,
      Unprepared,  // the folder could not be made or listed (warned of already)
      Failed,      // `error` says why
      Skipped,     // the tab's files were removed since the write began
    };
    Outcome outcome = Outcome::Skipped;
    // The listing after the write, to cache in the tab; none unless written.
    std::optional<document::JournalState> state;
    std::optional<document::ProjectFileError> error;
  };
  // Writes the tab's journal folder under its lock, waiting for a write that is running. A
  // `state` listed before another writer wrote the folder is listed again. Nothing is written
  // when the tab's files were removed since `removals_seen`.
  FolderWrite write_folder(std::uint32_t tab_id, std::optional<document::JournalState> state,
                           const document::ContainerData& data, std::int64_t now,
                           std::optional<std::uint64_t> removals_seen = std::nullopt);

  [[nodiscard]] bool write_entry(std::uint32_t tab_id, const document::JournalInfo& info) const {
    return store_.write_entry(tab_id, info);
  }
  // Removes N.json, N.pdf and N.journal once no write of the tab runs.
  void remove_entry(std::uint32_t tab_id);

 private:
  struct TabLock {
    std::mutex writing;
    std::uint64_t writes = 0;    // guarded by `writing`
    std::uint64_t removals = 0;  // guarded by `writing`
  };
  std::shared_ptr<TabLock> lock_of(std::uint32_t tab_id);

  document::Journal store_;
  std::mutex locks_mutex_;
  std::map<std::uint32_t, std::shared_ptr<TabLock>> locks_;
};

}  // namespace sound_app::editor
