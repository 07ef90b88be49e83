/*
 * Runs an edit on a copy of the active document, so a refused edit leaves nothing to roll back. An
 * edit written for one body type is wrapped into one over the whole document. The frame gives it
 * the copy and the tab's view, and the view it returns travels with the copy into the commit. A
 * caller with a finished document enters at that second half.
 */
#include "editor/actions/edit_frame.h"

#include <utility>
#include <variant>

#include "base/log.h"
#include "editor/editor_tasks.h"
#include "texts/lookup.h"

namespace sound_app::editor {
namespace {

std::unexpected<std::string> wrong_kind() {
  return std::unexpected(std::string(l10n::texts<l10n::EditorTexts>().did_not_work));
}

template <class Body, class Edit>
DocumentEdit on_body(Edit edit) {
  return [edit = std::move(edit)](document::Document& copy, const document::ViewState& view) -> document::EditResult {
    Body* body = std::get_if<Body>(&copy.body);
    // A body of the other kind gives a null pointer, so the typed edit never runs on it.
    if (!body) return wrong_kind();
    return edit(*body, view);
  };
}

document::CommitResult commit(document::DocumentTab& tab, const EditStep& step, document::Document next,
                              document::ViewState view, document::Instant time) {
  // Tested first, so a merge kind wins over an owned label; this is also the one commit that is
  // not given the view.
  if (step.merge_kind) return tab.commit_merging(std::move(next), *step.merge_kind, step.label, time);
  if (!step.owned_label.empty()) return tab.commit_named(std::move(next), step.owned_label, std::move(view), time);
  return tab.commit(std::move(next), step.label, std::move(view), time);
}

}  // namespace

DocumentEdit on_sound_file(FileEdit edit) { return on_body<document::SoundFile>(std::move(edit)); }
DocumentEdit on_session(SessionEdit edit) { return on_body<session::Session>(std::move(edit)); }

void show_refusal(Editor& editor, const std::string& reason) {
  ORV_LOG_INFO("sound_app::editor", "an edit was refused: {}", reason);
  editor.notify_info(reason);
}

EditOutcome edit_active_document(Editor& editor, const EditStep& step, const DocumentEdit& edit, EditorContext& cx) {
  document::DocumentTab* tab = editor.active();
  if (!tab) return EditOutcome::NoDocument;
  document::Document copy = tab->document();
  document::EditResult view = edit(copy, tab->view);
  if (!view) {
    show_refusal(editor, view.error());
    editor.document_changed(cx);
    return EditOutcome::Refused;
  }
  return commit_document(editor, step, std::move(copy), std::move(*view), cx);
}

EditOutcome commit_document(Editor& editor, const EditStep& step, document::Document next, document::ViewState view,
                            EditorContext& cx) {
  document::DocumentTab* tab = editor.active();
  if (!tab) return EditOutcome::NoDocument;
  // The limit comes from the new document, whose length the edit may have changed, and must be
  // read before `next` is moved away below.
  if (const auto* file = std::get_if<document::SoundFile>(&next.body)) {
    view = document::selection_within(std::move(view), file->audio->frames());
  }
  const document::CommitResult committed = commit(*tab, step, std::move(next), std::move(view), now(cx));
  if (!committed) show_refusal(editor, committed.error());
  editor.document_changed(cx);
  if (!committed) return EditOutcome::Refused;
  return *committed ? EditOutcome::Recorded : EditOutcome::Unchanged;
}

}  // namespace sound_app::editor
