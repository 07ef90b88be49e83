// The answer of a transcription: the heard markers as one step of the tab it listened to, with a
// way to copy the recognised text, or a notice saying why there is none.

#include <algorithm>
#include <string>
#include <utility>
#include <variant>

#include "editor/editor.h"
#include "editor/editor_tasks.h"
#include "speech/manager/model_manager.h"
#include "speech/manager/model_resolution.h"
#include "texts/lookup.h"
#include "ui/services/system_services.h"

namespace sound_app::editor {
namespace {

const l10n::EditorTexts& texts() { return l10n::texts<l10n::EditorTexts>(); }

// The notice's button that puts `text` on the system clipboard.
ToastButton copy_text_button(ui::App& app, std::string text) {
  // The notice can outlast the call that made it, so the button owns its text and holds the app
  // weakly; once the app is gone, a click does nothing.
  return {std::string(texts().copy_text), [app = app.weak(), text = std::move(text)] {
            const auto live = app.upgrade();
            if (live && ui::has_system_services(**live)) ui::system_services(**live).set_clipboard_text(text);
          }};
}

}  // namespace

// Ends the running transcription and handles its message: cancelled, failed, or markers to commit
// to the tab that was listened to, which need not be the active one.
void Editor::on_transcription_result(ml::speech::TranscriptionMessage message, std::uint32_t tab_id,
                                     ml::speech::ChangeStamp change_stamp, EditorContext& cx) {
  // The slot is emptied before anything else, so each way out below leaves room for a new
  // transcription. A message that finds it empty is dropped.
  const std::optional<ml::speech::TranscriptionSlot> running = std::exchange(transcription_job, std::nullopt);
  if (!running) return;
  if (job_registry) {
    job_registry.update(cx.app(), [](doc::jobs::Jobs& jobs, ui::Context<doc::jobs::Jobs>&) { jobs.remove_finished(); });
  }
  cx.notify();
  if (std::holds_alternative<ml::speech::TranscriptionCancelled>(message.value)) {
    return notify_info(std::string(texts().transcribe_stopped));
  }
  if (auto* failed = std::get_if<ml::speech::TranscriptionFailed>(&message.value)) {
    // The failure's own text is shown unless the model was taken away as damaged; then the notice
    // says so and a new download is offered.
    if (!ml::take_damaged_model(running->model)) return notify_error(std::move(failed->text));
    notify_error(std::string(l10n::texts<l10n::ModelTexts>().model_removed_damaged));
    // The offer comes once this answer's update is over.
    later(cx.app(), cx.weak_entity(), [model = running->model](Editor& e, EditorContext&) {
      if (e.services.models) e.services.models->ask_to_download(model, e.window.id);
    });
    return;
  }
  auto& heard = std::get<ml::speech::TranscriptionMarkers>(message.value);
  document::DocumentTab* tab = find_tab(tab_id);
  // The tab may have closed during the job; its result is then dropped without a notice.
  if (!tab) return;
  // The markers belong to the audio as it was when the job began, so they are refused once the
  // document has moved on.
  if (tab->document_revision != change_stamp) return notify_error(std::string(texts().file_changed_meanwhile));
  // Read before heard.audio is moved into the new body below. Without audio the length is 0, and
  // the selection is fitted to that.
  const std::uint64_t length = heard.audio ? heard.audio->frames() : 0;
  document::ViewState view = selection_within(std::move(heard.view_state), length);
  // Starts from a copy of the whole document and replaces only the body, so its other parts carry
  // over into the step.
  document::Document next = tab->document();
  next.body = document::SoundFile{std::move(heard.audio), std::move(heard.markers)};
  const document::CommitResult committed =
      tab->commit(std::move(next), texts().transcribe_label, std::move(view), now(cx));
  // Two answers in one: an error means the commit failed, while a false value inside a good result
  // is reported as no speech found.
  if (!committed) return notify_error(committed.error());
  if (active() == tab) document_changed(cx);
  if (!*committed) return notify_info(std::string(texts().transcribe_no_speech));
  if (services.notices) {
    services.notices->show_toast(
        {std::string(texts().transcribe_done), false, copy_text_button(cx.app(), std::move(heard.text))});
  }
}

void Editor::start_transcription_when_ready(bool ready, EditorContext& cx) {
  if (ready) start_transcription(cx);
}

}  // namespace sound_app::editor
