// Turning the speech of the active file into timed markers: this command only decides whether
// the transcription starts now, with which model, or once a model the user agreed to download
// has arrived.

#include <string>
#include <string_view>

#include "editor/editor.h"
#include "editor/tasks/waiting_request.h"
#include "speech/manager/model_manager.h"
#include "speech/manager/model_resolution.h"
#include "speech/recogniser/whisper_api.h"
#include "speech/transcription/start_transcription.h"

namespace sound_app::editor {

void Editor::transcribe(EditorContext& cx) {
  const document::DocumentTab* tab = active();
  if (transcription_job || !tab || tab->is_session()) return;
  // Without a recogniser in this build nothing is worth downloading: the job says why it fails.
  if (transcription_context || !ml::speech::recogniser_built()) return start_transcription(cx);
  const std::string model(
      ml::speech::choose_speech_model([](std::string_view id) { return ml::is_model_downloaded(id); }));
  if (ml::is_model_downloaded(model)) return start_transcription(cx);
  if (!services.models) return;
  services.models->ask_to_download(
      model, window.id, waiting_request(cx.app(), cx.weak_entity(), [](Editor& e, EditorContext& c, ui::Window&) {
        e.start_transcription_when_ready(true, c);
      }));
}

}  // namespace sound_app::editor
