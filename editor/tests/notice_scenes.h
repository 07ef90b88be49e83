#pragma once

// The notices that finish background work, for the pictures of the gallery and the
// screenshots: the editor's notices shown in its window as the application shows them (a
// notice's button does nothing here), and the results that raise them.

#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "editor/editor.h"
#include "editor/editor_services.h"
#include "speech/error.h"
#include "speech/manager/model_resolution.h"
#include "speech/models/catalog.h"
#include "ui/app.h"
#include "widgets/toast.h"

namespace sound_app::editor::testing {

class WindowNotices final : public NoticeSink {
 public:
  explicit WindowNotices(ui::App& app) : app_(app) {}
  void show_toast(Toast toast) override {
    std::optional<ui::ToastAction> action;
    if (toast.button) action = ui::ToastAction{toast.button->label, [](ui::ViewContext&) {}};
    ui::show_toast(ui::Toast{.message = std::move(toast.message), .action = std::move(action), .is_error = toast.error},
                   app_);
  }

 private:
  ui::App& app_;
};

// A transcription of the active file that heard "Good morning".
inline void finish_heard_speech(Editor& e, EditorContext& cx) {
  const document::DocumentTab& tab = *e.active();
  e.transcription_job = ml::speech::TranscriptionSlot{"speech-small", 1, tab.id};
  auto markers = std::make_shared<const std::vector<session::Marker>>(
      std::vector<session::Marker>{{"Good morning", 0, 48000, {}}});
  e.on_transcription_result({ml::speech::TranscriptionMarkers{{}, tab.sound_file()->audio, markers, "Good morning"}},
                            tab.id, tab.document_revision, cx);
}

// A batch of 1512 files of which 12 could not be read.
inline void finish_batch_with_failures(Editor& e, EditorContext& cx) { e.on_batch_finished(1500, 12, cx); }

// A transcription that failed on a model found damaged; `models` is where it was removed from.
inline void finish_damaged_model(Editor& e, EditorContext& cx, const std::filesystem::path& models) {
  ml::Model model;
  model.id = "speech-small";
  model.name = "small";
  (void)ml::remove_damaged_model(std::unexpected(ml::Error::damaged("weights.bin")), model, models, "speech-small");
  e.transcription_job = ml::speech::TranscriptionSlot{"speech-small", 1, e.active()->id};
  e.on_transcription_result(ml::speech::TranscriptionMessage::failed("damaged"), e.active()->id,
                            e.active()->document_revision, cx);
}

}  // namespace sound_app::editor::testing
