/*
 * Keeps unsaved work on disk and brings it back at a later start. journal_pass starts a background
 * folder write for each tab that is due, and on_journal_written finishes it on the editor's side
 * by writing the entry. write_journal does both steps at once, for newly opened tabs and for
 * keep_work_for_recovery. A tab's journal_state is handed to the write and comes back with its
 * result, and keep_state settles which result wins. offer_recovery asks about leftover journals
 * and recover_entries reopens them as tabs.
 */
#include <algorithm>
#include <utility>

#include "base/fill_placeholders.h"
#include "base/log.h"
#include "document/journal/journal_folder.h"
#include "document/journal/read_journal.h"
#include "document/session_file/container_manifest.h"
#include "editor/documents/opening.h"
#include "editor/documents/tab_journals.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "texts/lookup.h"

namespace sound_app::editor {

using document::DocumentTab;
using FolderWrite = TabJournals::FolderWrite;

namespace {

constexpr std::string_view kLogTarget = "sound_app::editor";

bool needs_journal(const DocumentTab& tab) { return !tab.clean(); }

document::JournalInfo entry_info(const DocumentTab& tab, std::int64_t now) {
  return {tab.name, tab.path, now};
}

void warn_not_written(const document::ProjectFileError& error) {
  ORV_LOG_WARN(kLogTarget, "the autosave journal could not be written: {}", error.display());
}

// An instant in the future counts as no time passed.
bool at_least_since(document::Instant now, document::Instant then, std::chrono::nanoseconds span) {
  return now >= then && now - then >= span;
}

// Two waits must both be over: journal_after since the first unsaved change or the last write,
// whichever is later, and journal_quiet since the latest change. With waits of 30 s and 2 s, a
// first change at 10 s and the latest at 39 s, the tab is not due at 40 s but is at 41 s. Without
// a first unsaved change it is never due.
bool due(const DocumentTab& tab, document::Instant now) {
  if (!tab.first_unsaved_change_at) return false;
  document::Instant since = *tab.first_unsaved_change_at;
  if (tab.last_kept_at) since = std::max(since, *tab.last_kept_at);
  if (!at_least_since(now, since, tab.journal_after)) return false;
  return !tab.last_change_at || at_least_since(now, *tab.last_change_at, tab.journal_quiet);
}

// Keeps the listing that was true after the later write.
void keep_state(DocumentTab& tab, std::optional<document::JournalState> state) {
  if (!state) return;
  // A background write can report after a direct one, so the higher write count wins: a state with
  // 3 writes does not replace one with 4.
  if (!tab.journal_state || tab.journal_state->writes < state->writes) tab.journal_state = std::move(state);
}

// The file a recovered tab saves to: an absolute path to a regular file, or to a file not
// there yet in a folder that is; anything else (a relative path, a folder, a device) opens the
// work without a file, so that saving asks where.
std::optional<std::filesystem::path> recoverable_original(const std::optional<std::filesystem::path>& original) {
  if (!original || !original->is_absolute()) return std::nullopt;
  std::error_code error;
  // symlink_status does not follow links, so a symbolic link is neither a regular file nor
  // missing, and the work opens without a file.
  const std::filesystem::file_status status = std::filesystem::symlink_status(*original, error);
  if (std::filesystem::is_regular_file(status)) return original;
  if (status.type() != std::filesystem::file_type::not_found) return std::nullopt;
  return std::filesystem::is_directory(original->parent_path(), error) ? original : std::nullopt;
}

}  // namespace

// What the main thread noted when a background write began.
struct Editor::JournalSnapshot {
  std::uint32_t tab_id = 0;
  // Compared with the tab's revision at the end, to tell whether the document was edited during
  // the write.
  std::uint64_t document_revision = 0;
  // Put back if the write kept nothing, so that the wait is measured from the original change.
  std::optional<document::Instant> first_unsaved_change_at;
  document::JournalInfo info;
};

struct Editor::BackgroundJournalWrite {
  FolderWrite folder;
};

// Writes the folder first and the entry only once the folder is written, so an entry is not
// written for a folder write that failed. The timers are reset only after both succeed; a failure
// leaves first_unsaved_change_at alone, and the tab can still come due.
JournalOutcome Editor::write_journal(std::size_t index, EditorContext& cx) {
  if (index >= tabs.size()) return JournalOutcome::NothingToKeep;
  DocumentTab& tab = tabs[index];
  if (!needs_journal(tab)) return JournalOutcome::NothingToKeep;
  if (!services.journal) return JournalOutcome::Failed;
  const std::int64_t wall = document::unix_seconds(services.wall_clock->wall_now());
  auto data = document::journal_container(tab.document(), tab.kept_container, tab.source_tags, tab.carried_chunks);
  if (!data) {
    warn_not_written(data.error());
    return JournalOutcome::Failed;
  }
  // The state is moved out of the tab for the write, and keep_state puts back what the write
  // returns, even when the outcome is a failure.
  FolderWrite written = services.journal->write_folder(tab.id, std::exchange(tab.journal_state, std::nullopt),
                                                       *data, wall);
  keep_state(tab, std::move(written.state));
  if (written.outcome == FolderWrite::Outcome::Failed) warn_not_written(*written.error);
  // Skipped and Unprepared count as failures here, because the caller needs to know whether the
  // work is on disk.
  if (written.outcome != FolderWrite::Outcome::Written) return JournalOutcome::Failed;
  if (!services.journal->write_entry(tab.id, entry_info(tab, wall))) {
    tab.journal_current = false;
    return JournalOutcome::Failed;
  }
  tab.first_unsaved_change_at.reset();
  tab.last_kept_at = now(cx);
  tab.journal_current = true;
  return JournalOutcome::Kept;
}

// Does nothing during a drag, when the document may still be changing.
void Editor::journal_pass(EditorContext& cx) {
  if (drag_mode != document::kNoDrag || !services.journal) return;
  const document::Instant at = now(cx);
  const std::int64_t wall = document::unix_seconds(services.wall_clock->wall_now());
  for (DocumentTab& tab : tabs) {
    // journal_pending allows one background write per tab at a time.
    if (tab.journal_pending || !needs_journal(tab) || !due(tab, at)) continue;
    JournalSnapshot snapshot{tab.id, tab.document_revision, tab.first_unsaved_change_at, entry_info(tab, wall)};
    // Cleared when the write starts, not when it ends, so an instant found here afterwards belongs
    // to a change made in the meantime.
    tab.first_unsaved_change_at.reset();
    tab.last_kept_at = at;
    tab.journal_pending = true;
    // The job gets its own values and never the tab, which may be edited or closed while it runs.
    // `removals` is read before the job starts, so the write carries the value from that moment.
    in_background(
        cx,
        [journals = services.journal, removals = services.journal->removals(tab.id), id = tab.id,
         state = std::exchange(tab.journal_state, std::nullopt), document = tab.document(),
         kept = tab.kept_container, tags = tab.source_tags, carried = tab.carried_chunks, wall]() mutable {
          auto data = document::journal_container(document, kept, tags, carried);
          if (!data) {
            return BackgroundJournalWrite{{FolderWrite::Outcome::Failed, std::nullopt, std::move(data.error())}};
          }
          return BackgroundJournalWrite{journals->write_folder(id, std::move(state), *data, wall, removals)};
        },
        [snapshot = std::move(snapshot)](Editor& e, EditorContext& c, BackgroundJournalWrite written) {
          e.on_journal_written(snapshot, std::move(written), c);
        });
  }
}

void Editor::on_journal_written(const JournalSnapshot& snapshot, BackgroundJournalWrite written,
                                EditorContext& cx) {
  DocumentTab* tab = find_tab(snapshot.tab_id);
  // The tab was closed during the write, and drop_tab has already asked for its entry to be
  // removed.
  if (!tab) return;
  tab->journal_pending = false;
  FolderWrite& folder = written.folder;
  bool kept = false;
  switch (folder.outcome) {
    case FolderWrite::Outcome::Skipped:
      break;
    case FolderWrite::Outcome::Failed:
      warn_not_written(*folder.error);
      break;
    case FolderWrite::Outcome::Unprepared:
      break;
    case FolderWrite::Outcome::Written:
      // The tab became clean while the write ran, for example by a save, so the new journal is
      // removed again. `kept` is set so that the old change time is not restored below.
      if (!needs_journal(*tab)) {
        if (services.journal) services.journal->remove_entry(tab->id);
        tab->journal_state.reset();
        kept = true;
        break;
      }
      keep_state(*tab, std::move(folder.state));
      // The entry uses the name, path and time noted at the start, which belong to the content
      // that was written.
      kept = services.journal && services.journal->write_entry(tab->id, snapshot.info);
      // If the document was edited meanwhile, the journal is kept but is already out of date.
      if (kept && tab->document_revision == snapshot.document_revision) tab->journal_current = true;
      break;
  }
  // A write that kept nothing is tried again once its time comes round.
  if (!kept && folder.outcome != FolderWrite::Outcome::Skipped && !tab->first_unsaved_change_at) {
    // Reached only when no newer change has set its own instant.
    tab->first_unsaved_change_at = snapshot.first_unsaved_change_at;
  }
  cx.notify();
}

std::expected<DocumentTab, audio::OpenError> Editor::read_journal(const std::filesystem::path& folder,
                                                                  std::string_view name, EditorContext& cx) {
  return document::read_journal(folder, name, now(cx));
}

// `settled` runs at once when there is nothing to offer, otherwise after the answer, whatever it
// is. Answer 0 opens the entries and 1 discards them; later or no answer leaves them on disk.
void Editor::offer_recovery(std::vector<document::JournalEntry> entries, std::string_view app_name,
                            std::function<void()> settled, EditorContext& cx) {
  std::erase_if(entries, [](const document::JournalEntry& entry) { return !entry.is_journal_folder(); });
  if (entries.empty()) {
    if (settled) settled();
    return;
  }
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  std::string names;
  for (const document::JournalEntry& entry : entries) {
    if (!names.empty()) names += ", ";
    names += entry.info.name;
  }
  ui::Prompt prompt;
  prompt.level = ui::PromptLevel::Warning;
  prompt.message = std::string(texts.recovery_title);
  prompt.detail = ui::fill_placeholders(texts.recovery_message, {{"app", std::string(app_name)}, {"name", names}});
  prompt.buttons = {{std::string(texts.recovery_open), ui::PromptButton::Role::Confirm},
                    {std::string(texts.recovery_discard), ui::PromptButton::Role::Plain},
                    {std::string(texts.recovery_later), ui::PromptButton::Role::Cancel}};
  ask(cx, window, std::move(prompt),
      [entries = std::move(entries), settled = std::move(settled)](Editor& e, EditorContext& c,
                                                                   std::optional<std::size_t> answer) {
        if (answer == 0) e.recover_entries(entries, c);
        if (answer == 1) std::ranges::for_each(entries, document::Journal::discard);
        if (settled) settled();
      });
}

void Editor::recover_entries(const std::vector<document::JournalEntry>& entries, EditorContext& cx) {
  for (const document::JournalEntry& entry : entries) {
    auto head = read_journal(entry.document, entry.info.name, cx);
    if (!head) {
      ORV_LOG_WARN(kLogTarget, "an autosave journal could not be read: {}", head.error().name());
      notify_error(open_error_message(head.error()));
      // An unreadable journal is reported but not discarded, and the remaining entries are still
      // tried.
      continue;
    }
    head->path = recoverable_original(entry.info.original);
    open_tab(std::move(*head), std::nullopt, cx);
    // The old journal is discarded only once the work is kept under the tab's new id. Until then
    // it is the copy to fall back on, so these two steps must not change places.
    if (write_journal(tabs.size() - 1, cx) == JournalOutcome::Kept) document::Journal::discard(entry);
  }
}

JournalOutcome keep_work_for_recovery(ui::App& app, const ui::WeakEntity<Editor>* editor) {
  JournalOutcome outcome = JournalOutcome::NothingToKeep;
  std::optional<document::Journal> journal = document::Journal::current();
  if (editor) {
    (void)editor->update(app, [&](Editor& e, EditorContext& cx) {
      e.finish_take_before_closing(cx);  // a session's take is kept with the session's journal
      // std::max keeps the largest enumerator over all tabs, so the order of JournalOutcome's
      // values decides what is reported here.
      for (std::size_t i = 0; i < e.tabs.size(); ++i) outcome = std::max(outcome, e.write_journal(i, cx));
      if (e.services.journal) journal = e.services.journal->store();
    });
  }
  switch (outcome) {
    case JournalOutcome::Failed:
      ORV_LOG_ERROR(kLogTarget, "unsaved work could not be kept for recovery");
      break;
    case JournalOutcome::Kept:
      break;
    case JournalOutcome::NothingToKeep:
      // The folder goes only when no tab had anything to keep. After a failure it stays, since
      // earlier journals in it may still be usable.
      if (journal) journal->remove_folder();
      break;
  }
  return outcome;
}

}  // namespace sound_app::editor
