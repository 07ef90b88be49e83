// Starting the transcription of the active file on its job thread, with the editor as the
// speech layer reaches it: directly while the start runs inside the editor's update, and through
// updates of their own for the followers that hand on its progress and its answer later.

#include <memory>
#include <optional>
#include <utility>

#include "editor/editor.h"
#include "editor/routing/app_main_thread.h"
#include "speech/manager/model_settings.h"
#include "speech/transcription/start_transcription.h"

namespace sound_app::editor {
namespace {

class EditorTranscription final : public ml::speech::TranscriptionEditor {
 public:
  EditorTranscription(Editor& editor, EditorContext& cx)
      : starting_(&editor),
        starting_cx_(&cx),
        app_(cx.app().weak()),
        editor_(cx.weak_entity()),
        registry_(editor.job_registry),
        jobs_(*registry_.update(cx.app(), [](doc::jobs::Jobs& jobs, ui::Context<doc::jobs::Jobs>&) { return &jobs; })) {}

  // The followers outlive the start; only they may reach the editor from here on.
  void started() {
    starting_ = nullptr;
    starting_cx_ = nullptr;
  }

  // Asked only while the transcription starts.
  std::optional<ml::speech::TranscriptionSlot>& transcription() override { return starting_->transcription_job; }
  std::optional<ml::speech::TranscribedFile> active_sound_file() const override {
    const document::DocumentTab* tab = starting_->active();
    const document::SoundFile* file = tab ? tab->sound_file() : nullptr;
    if (!file) return std::nullopt;
    return ml::speech::TranscribedFile{.tab_id = tab->id,
                                       .audio = file->audio,
                                       .markers = file->markers,
                                       .view_state = tab->view,
                                       .change_stamp = tab->document_revision};
  }
  void redraw() override { starting_cx_->notify(); }

  // The registry's value lives as long as this handle on it.
  doc::jobs::Jobs& jobs() override { return jobs_; }

  bool on_transcription_progress(std::uint64_t job_id, std::optional<float> progress) override {
    return in_editor([&](Editor& e, EditorContext& cx) { return e.on_transcription_progress(job_id, progress, cx); })
        .value_or(false);
  }
  void on_transcription_result(ml::speech::TranscriptionMessage message, std::uint32_t tab_id,
                               ml::speech::ChangeStamp change_stamp) override {
    in_editor([&](Editor& e, EditorContext& cx) {
      e.on_transcription_result(std::move(message), tab_id, change_stamp, cx);
      return true;
    });
  }

 private:
  // Runs fn as an update of the editor; none once the editor or the app has gone.
  template <typename F>
  std::optional<bool> in_editor(F&& fn) {
    const auto app = app_.upgrade();
    if (!app) return std::nullopt;
    const auto ran = editor_.update(**app, std::forward<F>(fn));
    return ran ? std::optional(*ran) : std::nullopt;
  }

  Editor* starting_;
  EditorContext* starting_cx_;
  ui::WeakApp app_;
  ui::WeakEntity<Editor> editor_;
  ui::Entity<doc::jobs::Jobs> registry_;
  doc::jobs::Jobs& jobs_;
};

ml::speech::TranscriptionServices transcription_services(const Editor& editor) {
  ml::speech::TranscriptionServices services =
      editor.transcription_context ? *editor.transcription_context : ml::speech::TranscriptionServices{};
  if (!services.gpu) {
    services.gpu = [models = editor.services.models] { return !models || ml::ModelSettings::gpu(*models); };
  }
  return services;
}

}  // namespace

void Editor::start_transcription(EditorContext& cx) {
  if (!job_registry) job_registry = cx.app().new_entity<doc::jobs::Jobs>();
  auto follower = std::make_shared<EditorTranscription>(*this, cx);
  ml::speech::start_transcription(follower, app_main_thread(), transcription_services(*this));
  follower->started();
  transcription_follower = std::move(follower);
}

}  // namespace sound_app::editor
