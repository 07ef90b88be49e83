/*
 * Puts the writes and removals of a tab's journal folder in sequence with one mutex per tab, and
 * counts both. A background writer reads the removal count first and hands it to write_folder,
 * which skips the write if the count has moved.
 */
#include "editor/documents/tab_journals.h"

namespace sound_app::editor {

std::shared_ptr<TabJournals> TabJournals::current() {
  std::optional<document::Journal> journal = document::Journal::current();
  if (!journal) return nullptr;
  return std::make_shared<TabJournals>(std::move(*journal));
}

// The map's mutex is held only for the lookup, so a slow write of one tab does not hold up
// another.
std::shared_ptr<TabJournals::TabLock> TabJournals::lock_of(std::uint32_t tab_id) {
  const std::lock_guard guard(locks_mutex_);
  std::shared_ptr<TabLock>& lock = locks_[tab_id];
  if (!lock) lock = std::make_shared<TabLock>();
  return lock;
}

std::uint64_t TabJournals::removals(std::uint32_t tab_id) {
  const std::shared_ptr<TabLock> lock = lock_of(tab_id);
  const std::lock_guard guard(lock->writing);
  return lock->removals;
}

TabJournals::FolderWrite TabJournals::write_folder(std::uint32_t tab_id, std::optional<document::JournalState> state,
                                                   const document::ContainerData& data, std::int64_t now,
                                                   std::optional<std::uint64_t> removals_seen) {
  const std::shared_ptr<TabLock> lock = lock_of(tab_id);
  const std::lock_guard guard(lock->writing);
  using Outcome = FolderWrite::Outcome;
  if (removals_seen && *removals_seen != lock->removals) return {};
  // A listing is good only for the write count it was taken at; an older one is made anew.
  if (!state || state->writes != lock->writes) {
    std::optional<document::JournalDir> dir = document::prepare_journal_dir(store_, tab_id);
    if (!dir) return {Outcome::Unprepared, std::nullopt, std::nullopt};
    state = document::JournalState{std::move(*dir), lock->writes};
  }
  auto written = document::write_journal_folder(state->dir, data, now);
  // Counted even when the write failed, so that listings from before the attempt are not reused.
  state->writes = ++lock->writes;
  if (!written) return {Outcome::Failed, std::nullopt, std::move(written.error())};
  return {Outcome::Written, std::move(state), std::nullopt};
}

void TabJournals::remove_entry(std::uint32_t tab_id) {
  const std::shared_ptr<TabLock> lock = lock_of(tab_id);
  const std::lock_guard guard(lock->writing);
  ++lock->removals;
  ++lock->writes;
  store_.remove_entry(tab_id);
}

}  // namespace sound_app::editor
