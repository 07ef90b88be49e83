#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"
#include "shell/learn/guide_tour.h"
#include "shell/window_document_shell.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using sound_app::editor::Editor;
using sound_app::editor::EditorContext;

class WindowDocumentShellTest : public ::testing::Test, public sound_app::editor::testing::EditorFixture {
 protected:
  WindowDocumentShellTest() {
    document_shell.attach(editor.downgrade());
    update([&](Editor& e, EditorContext&) {
      e.services.shell = &document_shell;
      e.services.data_folder = data.path();
    });
  }

  base::testing::TempFolder data;
  WindowDocumentShell document_shell{h.app()};
};

TEST_F(WindowDocumentShellTest, ARecentFileIsRememberedAfterTheEditorsUpdate) {
  update([](Editor& e, EditorContext&) {
    e.services.shell->add_recent_file("/gone/one.flac");
    EXPECT_TRUE(e.recent_files.paths.empty());
  });
  h.run_until_idle();
  EXPECT_EQ(read().recent_files.paths, std::vector<fs::path>{"/gone/one.flac"});
  EXPECT_EQ(base::testing::read_file_text(data.path() / "recent.json"),
            "{\n  \"paths\": [\n    \"/gone/one.flac\"\n  ]\n}");
}

TEST_F(WindowDocumentShellTest, AGoneEditorIsLeftAlone) {
  document_shell.attach({});
  update([](Editor& e, EditorContext&) { e.services.shell->add_recent_file("/gone/one.flac"); });
  h.run_until_idle();
  EXPECT_TRUE(read().recent_files.paths.empty());
}

TEST_F(WindowDocumentShellTest, LessonStepsAndTheTourEndGoToTheRunningLesson) {
  learn::GuideTour::start({.steps = {{"cut", "Cut"}}, .id = "sound-cut", .title = "Cut"}, h.app());
  update([](Editor& e, EditorContext&) { e.services.shell->mark_lesson_step("cut"); });
  EXPECT_TRUE(learn::GuideTour::running(h.app())->done.contains("cut"));
  // Returning to the start screen ends the lesson.
  update([](Editor& e, EditorContext& cx) { e.show_start_screen(cx); });
  EXPECT_EQ(learn::GuideTour::current_id(h.app()), std::nullopt);
}

}  // namespace
}  // namespace shell
