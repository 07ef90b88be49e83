// The notices that finish background work, in the editor window over an open file: the speech
// notice with its "Copy the text" button, a batch that could not read some files and a model
// found damaged, in the seven languages and both appearances, under <build>/gallery/editor/.

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"
#include "speech/error.h"
#include "speech/manager/model_resolution.h"
#include "speech/models/catalog.h"
#include "ui/kit/animation.h"
#include "widgets/testing/gallery.h"
#include "widgets/toast.h"

namespace ui::gallery {
namespace {

namespace editor = sound_app::editor;
using editor::Editor;
using editor::EditorContext;

// Shows the editor's notices in its window, as the application does.
class WindowNotices final : public editor::NoticeSink {
 public:
  explicit WindowNotices(App& app) : app_(app) {}
  void show_toast(editor::Toast toast) override {
    std::optional<ToastAction> action;
    if (toast.button) action = ToastAction{toast.button->label, [](ViewContext&) {}};
    ui::show_toast(Toast{.message = std::move(toast.message), .action = std::move(action), .is_error = toast.error},
                   app_);
  }

 private:
  App& app_;
};

struct NoticeScene {
  editor::testing::EditorDoubles doubles;
  std::unique_ptr<WindowNotices> notices;
  ::base::testing::TempFolder models;
};

// The editor over a file of speech, then `finish` run on it; the scene lives as long as the cell.
Cell notice_cell(std::string caption, std::function<void(Editor&, EditorContext&, NoticeScene&)> finish) {
  return {std::move(caption), {1200, 480}, nullptr, nullptr,
          [finish = std::move(finish), scene = std::make_shared<NoticeScene>()](test::WidgetHarness& h, Size size) {
            ui::Entity<Editor> made = scene->doubles.open_editor(h, {.size = size});
            scene->notices = std::make_unique<WindowNotices>(h.app());
            made.update(h.app(), [&](Editor& e, EditorContext& cx) {
              e.services.notices = scene->notices.get();
              e.open_tab(editor::testing::file_tab(48000 * 30, "Interview.wav"), std::nullopt, cx);
              finish(e, cx, *scene);
            });
            h.run_until_idle();
          }};
}

void heard_speech(Editor& e, EditorContext& cx, NoticeScene&) {
  const sound_app::document::DocumentTab& tab = *e.active();
  e.transcription_job = ml::speech::TranscriptionSlot{"speech-small", 1, tab.id};
  auto markers = std::make_shared<const std::vector<sound_app::session::Marker>>(
      std::vector<sound_app::session::Marker>{{"Good morning", 0, 48000, {}}});
  e.on_transcription_result({ml::speech::TranscriptionMarkers{{}, tab.sound_file()->audio, markers, "Good morning"}},
                            tab.id, tab.document_revision, cx);
}

void damaged_model(Editor& e, EditorContext& cx, NoticeScene& scene) {
  ml::Model model;
  model.id = "speech-small";
  model.name = "small";
  (void)ml::remove_damaged_model(std::unexpected(ml::Error::damaged("weights.bin")), model, scene.models.path(),
                                 "speech-small");
  e.transcription_job = ml::speech::TranscriptionSlot{"speech-small", 1, e.active()->id};
  e.on_transcription_result(ml::speech::TranscriptionMessage::failed("damaged"), e.active()->id,
                            e.active()->document_revision, cx);
}

std::vector<Sheet> notice_sheets() {
  return {{"editor-callbacks",
           {notice_cell("speech written down", heard_speech),
            notice_cell("batch with unreadable files",
                        [](Editor& e, EditorContext& cx, NoticeScene&) { e.on_batch_finished(1500, 12, cx); }),
            notice_cell("damaged model", damaged_model)}}};
}

[[maybe_unused]] const bool registered = register_pages({.folder = "editor",
                                                         .rank = 20,
                                                         .sheets = notice_sheets,
                                                         .before_each = [](test::WidgetHarness& h) {
                                                           h.app().update([](App& app) {
                                                             // Notices at the end of their entrance.
                                                             kit::set_reduce_motion(app, true);
                                                             dismiss_toast(app);
                                                           });
                                                         }});

}  // namespace
}  // namespace ui::gallery
