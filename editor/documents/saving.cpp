// Saving a tab: in place, after the question about a lossy file, or under a new name; the
// writers run in the background and their results are recorded on the tab found by its id.

#include <utility>

#include "audio/export/export_to_file.h"
#include "base/fill_placeholders.h"
#include "document/display_file_name.h"
#include "document/document_value.h"
#include "document/session_file/container_manifest.h"
#include "document/session_file/write_session_file.h"
#include "editor/documents/save_target.h"
#include "editor/documents/tab_journals.h"
#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "editor/tasks/chosen_path_rules.h"
#include "prefs/preferences.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

using document::DocumentTab;

// What a finished writer hands back: the written format, and for a session the `created`
// time it wrote; or the writer's error text.
struct Written {
  document::SaveFormat format;
  // Empty for a sound file, in which case save_as leaves the tab's kept container alone.
  std::optional<std::int64_t> created;
};
using WriteResult = std::expected<Written, std::string>;

// The session with each media entry that the target folder reaches with the same contents
// referred to relative to that folder. Hashes the files, so it runs on the writer's thread.
session::Session rebased_for(session::Session copy, const std::optional<std::filesystem::path>& folder) {
  for (std::size_t i = 0; i < copy.media.size(); ++i) {
    const session::MediaRef& entry = copy.media[i];
    auto fresh = session::MediaRef::for_file(entry.id, entry.path, folder);
    // An entry whose file cannot be referenced, or whose contents no longer match the fingerprint,
    // keeps the relative path it had.
    if (fresh && fresh->fingerprint.same_contents(entry.fingerprint)) copy.media.edit(i).relative = fresh->relative;
  }
  return copy;
}

// Runs on copies in the background: it rebases the media on the target's folder, settles the
// creation time, turns the document into a value and writes that. The rebasing has to come before
// the conversion, or the file would hold references relative to the old folder.
WriteResult write_session(document::Document document, document::CarriedContainer carried,
                          const std::filesystem::path& path, bool backup, const base::Clock& clock) {
  const std::optional<std::filesystem::path> folder =
      path.has_parent_path() ? std::optional(path.parent_path()) : std::nullopt;
  document.body = rebased_for(std::get<session::Session>(std::move(document.body)), folder);
  // Only a session without a creation time gets the current one. It is returned in Written and
  // stored on the tab, so later saves write the same time.
  if (!carried.created) carried.created = document::unix_seconds(clock.wall_now());
  auto data = document::document_to_value(document, carried);
  if (!data) return std::unexpected(data.error().message);
  if (auto written = document::write_session_file(path, *data, backup, clock); !written) {
    return std::unexpected(written.error().display());
  }
  return Written{document::SaveFormat::session(), carried.created};
}

// Requires a document that holds a sound file, since std::get throws for a session; save_as
// chooses the writer accordingly. Tags, picture and markers are gathered from the document, while
// the carried chunks are passed on separately.
WriteResult write_audio(const document::Document& document, std::vector<audio::CarriedChunk> carried,
                        audio::ExportFormat format, const std::filesystem::path& path) {
  const auto& file = std::get<document::SoundFile>(document.body);
  audio::ExportMetadata metadata;
  metadata.title = document::tag_text(document.metadata, "title");
  metadata.artist = document::tag_text(document.metadata, "artist");
  metadata.album = document::tag_text(document.metadata, "album");
  metadata.comment = document::tag_text(document.metadata, "comment");
  metadata.picture = document.picture;
  metadata.markers = *file.markers;
  if (auto written = audio::export_to_file(*file.audio, format, metadata, carried, path); !written) {
    return std::unexpected(written.error().message());
  }
  return Written{document::SaveFormat::audio(format), std::nullopt};
}

}  // namespace

// Chooses the route and leaves the writing to save_as. The continuation is handed along each route
// and runs only after a successful write, so a cancelled question or panel drops it.
void Editor::save(std::uint32_t tab_id, bool force_new_name, Continuation next, EditorContext& cx) {
  const DocumentTab* tab = find_tab(tab_id);
  if (!tab) return;
  const auto& texts = l10n::texts<l10n::EditorTexts>();
  switch (const SaveTarget target = save_target(*tab, force_new_name); target.kind) {
    case SaveTarget::Kind::InPlace:
      return save_as(tab_id, *tab->path, std::move(next), cx);
    case SaveTarget::Kind::AskLossy: {
      ui::Prompt prompt;
      prompt.level = ui::PromptLevel::Warning;
      prompt.message = ui::fill_placeholders(texts.save_over_compressed, {{"format", target.lossy_format}});
      prompt.detail = ui::fill_placeholders(texts.save_over_compressed_detail, {{"format", target.lossy_format}});
      prompt.buttons = {{std::string(texts.save_a_copy), ui::PromptButton::Role::Confirm},
                        {std::string(texts.replace), ui::PromptButton::Role::Plain},
                        {std::string(l10n::texts<l10n::UiTexts>().cancel), ui::PromptButton::Role::Cancel}};
      return ask<Handover::InWindow>(
          cx, window, std::move(prompt),
          [tab_id, next = std::move(next)](Editor& e, EditorContext& c, std::optional<std::size_t> answer) mutable {
            // Answers are indexes into the button list above, so its order matters: 0 saves a copy
            // by coming back with a forced new name, 1 replaces the file, and Cancel or no answer
            // does nothing.
            if (answer == 0) return e.save(tab_id, true, std::move(next), c);
            // The tab may have been closed while the question was open, so it is looked up again
            // by id.
            DocumentTab* asked = e.find_tab(tab_id);
            if (answer != 1 || !asked || !asked->path) return;
            // Remembered on the tab, so that save_target does not ask again at its next save.
            asked->lossy_overwrite_confirmed = true;
            e.save_as(tab_id, *asked->path, std::move(next), c);
          });
    }
    case SaveTarget::Kind::NewName: {
      ui::SavePanelOptions options;
      options.folder = target.folder;
      options.suggested_name = target.suggested_name;
      // Taken now and captured by value, because the panel's answer arrives later and must not
      // rely on this tab pointer.
      const bool session = tab->is_session();
      require_save_extension(options, session);
      return ask_save_panel<Handover::InWindow>(
          cx, window, std::move(options),
          [tab_id, session, next = std::move(next)](
              Editor& e, EditorContext& c, std::optional<std::filesystem::path> chosen) mutable {
            // The chosen path goes through chosen_save_path before it is used, with the same
            // session flag that set the panel's extension rule.
            if (chosen) e.save_as(tab_id, chosen_save_path(*chosen, session), std::move(next), c);
          });
    }
  }
}

void Editor::save_as(std::uint32_t tab_id, const std::filesystem::path& path, Continuation next, EditorContext& cx) {
  const DocumentTab* tab = find_tab(tab_id);
  if (!tab) return;
  // The revision being written; the completion compares it with the tab's revision then, to tell
  // whether the document was edited during the write.
  const std::uint64_t r0 = tab->document_revision;
  std::move_only_function<WriteResult()> writer;
  if (tab->is_session()) {
    const bool backup = ::shell::prefs::Preferences::current(cx.app()).backup_on_save;
    // The writer captures the document and its settings by value, so the tab can be edited or
    // closed while it runs.
    writer = [document = tab->document(), carried = tab->kept_container, path, backup, clock = services.wall_clock] {
      return write_session(document, carried, path, backup, *clock);
    };
  } else {
    const std::optional<audio::ExportFormat> format = written_format(*tab, path);
    // An extension that cannot be written ends the save before a job starts, and the continuation
    // does not run.
    if (!format) return notify_error(std::string(l10n::texts<l10n::EditorTexts>().format_not_writable));
    writer = [document = tab->document(), carried = tab->carried_chunks, format = *format, path] {
      return write_audio(document, carried, format, path);
    };
  }
  in_background_in_window(
      cx, [writer = std::move(writer)]() mutable { return writer(); },
      [tab_id, path, r0, next = std::move(next)](Editor& e, EditorContext& c, WriteResult result) mutable {
        const auto& texts = l10n::texts<l10n::EditorTexts>();
        // On failure the tab keeps its old name, path, format and unsaved state, and the
        // continuation is dropped.
        if (!result) return e.notify_error(ui::fill_placeholders(texts.saving_failed, {{"reason", result.error()}}));
        // A tab closed during the write needs no update, but the file exists, so the recent files,
        // the notice and the continuation below still follow.
        if (DocumentTab* saved = e.find_tab(tab_id)) {
          saved->name = document::display_file_name(path);
          saved->path = path;
          saved->save_format = result->format;
          if (result->created) saved->kept_container.created = result->created;
          // Name, path and format change in either case, but the history is marked as saved only
          // if nothing was edited meanwhile. If the write began at revision 5 and the tab is now
          // at 6, the file holds the older state and the tab keeps its unsaved changes.
          if (saved->document_revision == r0) {
            saved->history.saved_at = saved->history.current;
            saved->first_unsaved_change_at.reset();
            saved->last_kept_at = now(c);
          }
          ++saved->view_revision;
          // Must follow the update of saved_at above, which this test is meant to see. While the
          // history is not clean, the journal entry stays, since it may cover changes that the
          // file lacks.
          if (saved->history.clean()) {
            if (e.services.journal) e.services.journal->remove_entry(tab_id);
            saved->journal_state.reset();
            saved->journal_current = false;
          }
        }
        if (e.services.shell) e.services.shell->add_recent_file(path);
        e.notify_info(ui::fill_placeholders(texts.saved_as, {{"name", document::display_file_name(path)}}));
        c.notify();
        // Runs last, when the tab already shows the result of the save.
        if (next) next(e, c);
      });
}

}  // namespace sound_app::editor
