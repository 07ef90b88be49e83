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
#include "editor/tests/gallery/window_cut_by_design.h"
#include "editor/tests/notice_scenes.h"
#include "ui/kit/animation.h"
#include "widgets/testing/gallery.h"
#include "widgets/toast.h"

namespace ui::gallery {
namespace {

namespace editor = sound_app::editor;
using editor::Editor;
using editor::EditorContext;

struct NoticeScene {
  editor::testing::EditorDoubles doubles;
  std::unique_ptr<editor::testing::WindowNotices> notices;
  ::base::testing::TempFolder models;
};

// The editor over a file of speech, then `finish` run on it; the scene lives as long as the cell.
Cell notice_cell(std::string caption, std::function<void(Editor&, EditorContext&, NoticeScene&)> finish) {
  return {std::move(caption), {1200, 480}, nullptr, nullptr,
          [finish = std::move(finish), scene = std::make_shared<NoticeScene>()](test::WidgetHarness& h, Size size) {
            ui::Entity<Editor> made = scene->doubles.open_editor(h, {.size = size});
            scene->notices = std::make_unique<editor::testing::WindowNotices>(h.app());
            made.update(h.app(), [&](Editor& e, EditorContext& cx) {
              e.services.notices = scene->notices.get();
              e.open_tab(editor::testing::file_tab(48000 * 30, "Interview.wav"), std::nullopt, cx);
              finish(e, cx, *scene);
            });
            h.run_until_idle();
          }};
}

std::vector<Sheet> notice_sheets() {
  return {{"editor-callbacks",
           {notice_cell("speech written down",
                        [](Editor& e, EditorContext& cx, NoticeScene&) { editor::testing::finish_heard_speech(e, cx); }),
            notice_cell("batch with unreadable files",
                        [](Editor& e, EditorContext& cx, NoticeScene&) {
                          editor::testing::finish_batch_with_failures(e, cx);
                        }),
            notice_cell("damaged model", [](Editor& e, EditorContext& cx, NoticeScene& scene) {
              editor::testing::finish_damaged_model(e, cx, scene.models.path());
            })}}};
}

[[maybe_unused]] const bool registered = register_pages({.folder = "editor",
                                                         .rank = 20,
                                                         .sheets = notice_sheets,
                                                         .cut_by_design = window_cut_by_design(),
                                                         .before_each = [](test::WidgetHarness& h) {
                                                           h.app().update([](App& app) {
                                                             // Notices at the end of their entrance.
                                                             kit::set_reduce_motion(app, true);
                                                             dismiss_toast(app);
                                                           });
                                                         }});

}  // namespace
}  // namespace ui::gallery
