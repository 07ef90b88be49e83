// Screenshots of the notices that finish background work, in English and German and both
// appearances: each shows its text in the window and is kept as a PNG under
// $ORV_BINARY_DIR/screenshots/editor-callbacks-b/.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "base/fill_placeholders.h"
#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"
#include "editor/tests/notice_scenes.h"
#include "texts/lookup.h"
#include "ui/kit/animation.h"

namespace sound_app::editor {
namespace {

// `finish` raises the notice by handing the editor a finished result, and `text` tells what the
// window must then show. `name` starts the file name of the picture, so two scenes with one name
// would overwrite each other's pictures.
struct Scene {
  const char* name;
  std::function<void(Editor&, EditorContext&, const std::filesystem::path&)> finish;
  // The notice's text in the language shown.
  std::function<std::string(l10n::Language)> text;
};

// Without the variable the pictures go below the working directory.
std::filesystem::path screenshots_folder() {
  const char* binary = std::getenv("ORV_BINARY_DIR");
  return std::filesystem::path(binary ? binary : ".") / "screenshots" / "editor-callbacks-b";
}

TEST(NoticeScreenshots, EachNoticeShowsItsTextInBothLanguagesAndAppearances) {
  const std::vector<Scene> scenes = {
      {"speech", [](Editor& e, EditorContext& cx, const std::filesystem::path&) { testing::finish_heard_speech(e, cx); },
       [](l10n::Language language) { return std::string(l10n::texts<l10n::EditorTexts>(language).transcribe_done); }},
      {"batch-error",
       [](Editor& e, EditorContext& cx, const std::filesystem::path&) { testing::finish_batch_with_failures(e, cx); },
       [](l10n::Language language) {
         // The two numbers repeat what finish_batch_with_failures reports, 1500 done and 12
         // failed, so a change there has to be made here too.
         return ui::fill_placeholders(l10n::texts<l10n::EditorTexts>(language).batch_done_with_failures,
                                      {{"n", "1500"}, {"failed", "12"}});
       }},
      {"damaged-model",
       [](Editor& e, EditorContext& cx, const std::filesystem::path& models) {
         testing::finish_damaged_model(e, cx, models);
       },
       [](l10n::Language language) {
         return std::string(l10n::texts<l10n::ModelTexts>(language).model_removed_damaged);
       }},
  };
  std::filesystem::create_directories(screenshots_folder());
  for (const Scene& scene : scenes) {
    for (const l10n::Language language : {l10n::Language::en, l10n::Language::de}) {
      for (const bool dark : {false, true}) {
        // Three scenes, two languages and two appearances give twelve pictures, such as
        // "batch-error-de-dark".
        const std::string name = std::string(scene.name) + "-" + (language == l10n::Language::en ? "en" : "de") + "-" +
                                 (dark ? "dark" : "light");
        SCOPED_TRACE(name);
        ui::test::WidgetHarness h(dark);
        h.set_language(language);
        // Set before the notice is raised, so that the picture does not depend on how far an
        // animation has got.
        h.app().update([](ui::App& app) { ui::kit::set_reduce_motion(app, true); });
        testing::EditorDoubles doubles;
        base::testing::TempFolder models;
        // Holds a reference to the harness's app and is itself pointed to by the editor's
        // services, so it stands after `h` and before `editor`.
        testing::WindowNotices notices(h.app());
        ui::Entity<Editor> editor = doubles.open_editor(h, {.size = {1200, 480}});
        editor.update(h.app(), [&](Editor& e, EditorContext& cx) {
          // Must come before `finish`: the scene raises its notice through this pointer, and the
          // check below looks for the toast in the window.
          e.services.notices = &notices;
          // The speech and model scenes read the active tab's id and revision, so a tab has to be
          // open before they run.
          e.open_tab(testing::file_tab(48000 * 30, "Interview.wav"), std::nullopt, cx);
          scene.finish(e, cx, models.path());
        });
        h.run_until_idle();
        EXPECT_EQ(h.text("toast-message"), scene.text(language));
        EXPECT_TRUE(h.save_png((screenshots_folder() / (name + ".png")).string()));
      }
    }
  }
}

}  // namespace
}  // namespace sound_app::editor
