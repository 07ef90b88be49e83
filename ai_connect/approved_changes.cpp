/*
 * Applies an allowed request to the tab in view and answers it. apply_approved_change checks the
 * target, then hands the request to the function for its type. Direct edits change a copy of the
 * document and go through commit_direct, which replies at once; file effects and file loudness go
 * through background_edit, whose job replies when it ends. Selecting commits nothing, and an
 * export passes its reply on to the editor. A new path has to end in a reply too, since the caller
 * gets no return value.
 */
#include "ai_connect/approved_changes.h"

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>

#include "base/fill_placeholders.h"
#include "base/log.h"
#include "document/edits/file_edits.h"
#include "document/edits/marker_edits.h"
#include "document/edits/session_edits.h"
#include "document/history/job_slot.h"
#include "dsp/rack/rack_conversions.h"
#include "texts/lookup.h"

namespace sound_app::ai {

namespace {

using ai_connect::ToolError;
using ai_connect::ToolErrorCode;
using ai_connect::ToolOutput;
using document::Document;
using document::DocumentTab;
using document::SoundFile;
using document::ViewState;

constexpr std::string_view kNotInView =
    "The document named in the question is no longer the one in view; nothing was changed.";
constexpr std::string_view kChangedSince =
    "The document changed after the question; nothing was changed. Call the tool again.";
constexpr std::string_view kNothingChanged = "Nothing changed.";
constexpr std::string_view kNoMoreMarkers = "Nothing changed: the file holds as many markers as it can.";
constexpr std::string_view kTooQuiet = "Nothing changed: the file is too quiet to measure.";

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

void answer(const PendingReply& reply, std::string_view text) {
  reply.send(ToolOutput{std::string(text), std::nullopt, std::nullopt});
}

void fail(const PendingReply& reply, std::string_view message) {
  reply.send(ToolError{ToolErrorCode::Failed, std::string(message)});
}

std::string assistant_label(std::string_view step) {
  return ui::fill_placeholders(texts().history_by_assistant, {{"step", step}});
}

// A file without audio counts as zero frames, so selections and markers are clamped to the start.
std::uint64_t first_channel_frames(const SoundFile& file) { return file.audio ? file.audio->frames() : 0; }

// The tab's view with its selection clamped into the new document; a session's is kept.
ViewState clamped_view(const DocumentTab& tab, const Document& next) {
  const auto* file = std::get_if<SoundFile>(&next.body);
  return file ? document::selection_within(tab.view, first_channel_frames(*file)) : tab.view;
}

// The refusal as the user's own edits show it: logged and shown as an ordinary notice.
void show_refusal(ToolEditor& editor, const std::string& message) {
  ORV_LOG_INFO("sound_app::editor", "an edit was refused: {}", message);
  editor.show_notice(message, false);
}

// What the assistant is told: success when a step was recorded, nothing when the commit was
// refused or recorded no step. nothing is a view, so it has to point at text that outlives the
// call, such as the constants above.
struct Texts {
  std::string success;
  std::string_view nothing = kNothingChanged;
};

// Commits next as one step and replies. The editor hears of the document before the result is
// looked at, so this happens after a refusal as well. The reason for a refusal goes to the user as
// a notice, while the assistant gets the nothing text.
void commit_direct(ToolEditor& editor, DocumentTab& tab, std::string label, Document next, const Texts& said,
                   const PendingReply& reply) {
  // Worked out before next is moved away, because the clamp needs the new length: after a trim
  // from 1000 frames to 400, a selection reaching to 700 has to come back within 400.
  ViewState view = clamped_view(tab, next);
  const document::CommitResult result =
      tab.commit_named(std::move(next), std::move(label), std::move(view), std::chrono::steady_clock::now());
  editor.document_changed(tab.id);
  if (!result) {
    show_refusal(editor, result.error());
    fail(reply, said.nothing);
  } else if (*result) {
    answer(reply, said.success);
  } else {
    fail(reply, said.nothing);
  }
}

// The master moves by the gain as far as its range lets it; the answer says
// how far it really moved.
void session_loudness(ToolEditor& editor, DocumentTab& tab, const SessionLoudnessRequest& request,
                      const PendingReply& reply) {
  Document next = tab.document();
  std::string success;
  if (auto* session = std::get_if<session::Session>(&next.body)) {
    const float before = session->master.volume_db;
    const float after = document::match_master_loudness(
        *session, session::LoudnessTarget{request.lufs, request.true_peak_db}, request.gain_db);
    // The comparison is exact, so a master that stops short gives the second text. With 8 dB asked
    // for and room for 6, the answer says it moved by 6.0 dB and that 8.0 dB were needed.
    success = after == before + request.gain_db
                  ? fmt::format("The master moved by {:.1f} dB; exports match the target exactly.", request.gain_db)
                  : fmt::format("The master moved by {:.1f} dB, as far as it goes ({:.1f} dB were needed).",
                                after - before, request.gain_db);
  }
  commit_direct(editor, tab, assistant_label(texts().task_step_loudness), std::move(next), {std::move(success)},
                reply);
}

void track_effect(ToolEditor& editor, DocumentTab& tab, const TrackEffectRequest& request,
                  const PendingReply& reply) {
  Document next = tab.document();
  if (auto* session = std::get_if<session::Session>(&next.body)) {
    (void)document::add_track_insert(*session, request.track, request.effect);
  }
  commit_direct(editor, tab, assistant_label(request.label), std::move(next), {"The effect is on the track."}, reply);
}

void cut_range(ToolEditor& editor, DocumentTab& tab, const CutRequest& request, const PendingReply& reply) {
  Document next = tab.document();
  auto* file = std::get_if<SoundFile>(&next.body);
  if (file == nullptr) {
    show_refusal(editor, std::string(texts().did_not_work));
    fail(reply, kNothingChanged);
    return;
  }
  // The requested range goes into a copy of the view, so the tab's own selection stays as it is
  // until commit_direct clamps it.
  ViewState range = tab.view;
  range.start = request.start;
  range.end = request.end;
  // Two modes are named; any other text deletes the range. The edit works on next, so returning
  // early after a refused delete leaves the tab's document alone.
  if (request.mode == "silence") {
    (void)document::silence_range(*file, range);
  } else if (request.mode == "trim") {
    (void)document::crop(*file, range);
  } else if (const document::EditResult cut = document::delete_range(*file, range); !cut) {
    editor.document_changed(tab.id);
    show_refusal(editor, cut.error());
    fail(reply, kNothingChanged);
    return;
  }
  commit_direct(editor, tab, assistant_label(request.step_label), std::move(next), {"Done."}, reply);
}

// In a file the marker lies inside the samples; in a session it goes where it was asked for.
session::Marker requested_marker(const DocumentTab& tab, const MarkerRequest& request) {
  session::Marker marker{request.name, request.at, request.length, {}};
  if (const SoundFile* file = tab.sound_file()) {
    const std::uint64_t length = first_channel_frames(*file);
    // The start is clamped first, so the subtraction after it cannot wrap below zero. In a file of
    // 1000 frames, a marker at 900 with length 300 becomes 900 and 100; one at 1200 becomes 1000
    // and 0.
    marker.start = std::min(request.at, length);
    marker.length = std::min(request.length, length - marker.start);
  }
  return marker;
}

void add_marker(ToolEditor& editor, DocumentTab& tab, const MarkerRequest& request, const PendingReply& reply) {
  Document next = document::with_marker_added(tab.document(), requested_marker(tab, request));
  commit_direct(editor, tab, assistant_label(texts().history_marker), std::move(next), {"Marker added.", kNoMoreMarkers},
                reply);
}

// Takes the ends in either order: 500 and 200 select 200 to 500 and put the play position at 200.
void select_range(ToolEditor& editor, const SelectRequest& request, const PendingReply& reply) {
  const std::uint64_t from = std::min(request.start, request.end);
  editor.set_selection(from, std::max(request.start, request.end));
  editor.set_play_position(from);
  answer(reply, "Selected.");
}

// An effect or a loudness match of a file: a processing job of the tab, which
// answers when it ends.
void background_edit(ToolEditor& editor, DocumentTab& tab, const dsp::RackItem& item, ViewState view,
                     std::string label, std::string_view success, std::string_view nothing,
                     const PendingReply& reply) {
  tab.set_view_state(view);
  std::vector<dsp::RackStep> chain = dsp::effects_from_rack(std::span(&item, 1));
  if (tab.is_session()) {
    fail(reply, texts().did_not_work);
    return;
  }
  if (const auto busy = document::busy_refusal(tab)) {
    editor.show_notice(*busy, false);
    fail(reply, *busy);
    return;
  }
  // Copied here because the call below moves label away.
  tab.job_label = label;
  // The job may end after this function has returned, so the callback owns copies of both texts
  // and of the reply instead of the views and the reference passed in.
  editor.start_processing_job(
      tab.id, std::move(chain), std::move(view), std::move(label),
      [reply, success = std::string(success), nothing = std::string(nothing)](ProcessingOutcome outcome) {
        if (std::holds_alternative<StepRecorded>(outcome)) {
          answer(reply, success);
        } else if (const auto* failed = std::get_if<JobFailed>(&outcome)) {
          fail(reply, failed->message);
        } else {
          fail(reply, nothing);
        }
      });
}

void file_effect(ToolEditor& editor, DocumentTab& tab, const FileEffectRequest& request, const PendingReply& reply) {
  ViewState view = tab.view;
  view.start = request.start;
  view.end = request.end;
  background_edit(editor, tab, request.item, std::move(view), assistant_label(request.label), "Applied.",
                  kNothingChanged, reply);
}

void file_loudness(ToolEditor& editor, DocumentTab& tab, const FileLoudnessRequest& request,
                   const PendingReply& reply) {
  ViewState cursor;
  // Start and end are equal, so the job gets an empty range at the old selection's start.
  // background_edit stores this view in the tab, so the selection collapses there too.
  cursor.start = cursor.end = tab.view.start;
  background_edit(editor, tab, request.item, std::move(cursor), assistant_label(texts().batch_loudness), "Matched.",
                  kTooQuiet, reply);
}

}  // namespace

void apply_approved_change(ToolEditor& editor, const TabIdentity& target, ChangeRequest request,
                           const PendingReply& reply) {
  DocumentTab* tab = tab_in_view(editor);
  // The user may have changed tabs while the question was open, so the id is compared before the
  // document is touched.
  if (tab == nullptr || tab->id != target.id) {
    fail(reply, kNotInView);
    return;
  }
  // An export leaves before the revisions are compared, so for it the tab alone has to match.
  if (auto* export_request = std::get_if<ExportRequest>(&request)) {
    editor.start_export(export_request->preset, export_request->loudness, reply);
    return;
  }
  // The positions in a request belong to the document the question was about. With revision 7 then
  // and 8 now, the same range could cover other sound, so the request is turned down.
  if (tab->document_revision != target.document_revision) {
    fail(reply, kChangedSince);
    return;
  }
  // A request type added to ChangeRequest needs its own branch here: one that matches none still
  // compiles, but sends no reply.
  std::visit(
      [&](auto& change) {
        using Change = std::decay_t<decltype(change)>;
        if constexpr (std::is_same_v<Change, SelectRequest>) {
          select_range(editor, change, reply);
        } else if constexpr (std::is_same_v<Change, FileEffectRequest>) {
          file_effect(editor, *tab, change, reply);
        } else if constexpr (std::is_same_v<Change, TrackEffectRequest>) {
          track_effect(editor, *tab, change, reply);
        } else if constexpr (std::is_same_v<Change, FileLoudnessRequest>) {
          file_loudness(editor, *tab, change, reply);
        } else if constexpr (std::is_same_v<Change, SessionLoudnessRequest>) {
          session_loudness(editor, *tab, change, reply);
        } else if constexpr (std::is_same_v<Change, CutRequest>) {
          cut_range(editor, *tab, change, reply);
        } else if constexpr (std::is_same_v<Change, MarkerRequest>) {
          add_marker(editor, *tab, change, reply);
        }
      },
      request);
}

}  // namespace sound_app::ai
