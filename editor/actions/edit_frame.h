#pragma once

// The one way a command changes the active document: the document of the current step is
// copied (sharing samples, markers and session lists), one edit changes the copy, a single
// file's selection is held within the new length, and the copy is committed as an undo step.
// A refusal (the edit's or the history's) is logged at info level as "an edit was refused:
// {}" and shown as a plain notice, changing nothing. The change hook runs in every outcome
// but the missing document.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "document/document.h"
#include "document/edits/file_edits.h"
#include "document/history/edit_kind.h"
#include "document/view_state.h"
#include "editor/editor.h"

namespace sound_app::editor {

// An edit of the copy of the current document, given the tab's view: the view the step holds
// after it, or the message it was refused with.
using DocumentEdit = std::function<document::EditResult(document::Document& copy, const document::ViewState& view)>;
using FileEdit = std::function<document::EditResult(document::SoundFile& copy, const document::ViewState& view)>;
using SessionEdit = std::function<document::EditResult(session::Session& copy, const document::ViewState& view)>;

// The edit of one document kind; on the other kind it is refused with the localised "That did
// not work.".
DocumentEdit on_sound_file(FileEdit edit);
DocumentEdit on_session(SessionEdit edit);

// How the step is recorded: under a static localised label, under an owned one, or merged
// into the previous step of the same kind when that came less than 600 ms before.
struct EditStep {
  std::string_view label;
  std::string owned_label{};
  std::optional<document::EditKind> merge_kind{};

  static EditStep plain(std::string_view label) { return {label}; }
  static EditStep named(std::string label) { return {{}, std::move(label)}; }
  static EditStep merging(document::EditKind kind, std::string_view label) { return {label, {}, kind}; }
};

enum class EditOutcome : std::uint8_t {
  NoDocument,  // no active tab: nothing happened
  Refused,     // logged and shown; document, history and clipboard as they were
  Unchanged,   // the copy equals the document: no step, the view taken over
  Recorded,    // one more step (or the previous one merged into)
};

// The frame: copies the active document, runs `edit` on the copy and commits it as `step`.
EditOutcome edit_active_document(Editor& editor, const EditStep& step, const DocumentEdit& edit, EditorContext& cx);

// The frame's second half, for a body that built the new document itself: holds a single
// file's selection within its length, commits `next` with `view` after it, and reports.
EditOutcome commit_document(Editor& editor, const EditStep& step, document::Document next, document::ViewState view,
                            EditorContext& cx);

// Logs a refusal at info level and shows it as a plain notice.
void show_refusal(Editor& editor, const std::string& reason);

}  // namespace sound_app::editor
