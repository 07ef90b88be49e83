/*
 * Drives a WindowDocumentShell through a test editor. The fixture attaches the shell to the editor
 * and stores it in the editor's services, so the tests can call it from inside an editor update,
 * as the editor's own code does. Some effects arrive only once that update is over, so those tests
 * run the app until idle before they look. Lesson and tour state is checked through GuideTour,
 * which keeps it with the app and not in the shell.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/testing/temp_folder.h"
#include "editor/tests/editor_doubles.h"
#include "shell/home/start_screen.h"
#include "shell/learn/guide_tour.h"
#include "shell/tests/settings_fixtures.h"
#include "ui/input/dispatch.h"
#include "shell/window_document_shell.h"

namespace shell {
namespace {

namespace fs = std::filesystem;
using sound_app::editor::Editor;
using sound_app::editor::EditorContext;

class WindowDocumentShellTest : public ::testing::Test, public sound_app::editor::testing::EditorFixture {
 protected:
  // The base class has built the editor and `h` by the time the members are set up, which
  // `document_shell` needs for `h.app()`. The services receive a plain pointer to the fixture's
  // own shell, so the shell has to outlive the updates that use it.
  WindowDocumentShellTest() {
    document_shell.attach(editor.downgrade());
    update([&](Editor& e, EditorContext&) {
      e.services.shell = &document_shell;
      e.services.data_folder = data.path();
    });
  }

  // The editor's data folder for one test; recent.json is read back from here.
  base::testing::TempFolder data;
  WindowDocumentShell document_shell{h.app()};
};

TEST_F(WindowDocumentShellTest, ARecentFileIsRememberedAfterTheEditorsUpdate) {
  update([](Editor& e, EditorContext&) {
    e.services.shell->add_recent_file("/gone/one.flac");
    // Still empty inside the update: the shell adds the path later, when the editor is no longer
    // being updated.
    EXPECT_TRUE(e.recent_files.paths.empty());
  });
  h.run_until_idle();
  EXPECT_EQ(read().recent_files.paths, std::vector<fs::path>{"/gone/one.flac"});
  // The whole text is compared, so a change of indentation or a newline at the end of the file
  // would fail here.
  EXPECT_EQ(base::testing::read_file_text(data.path() / "recent.json"),
            "{\n  \"paths\": [\n    \"/gone/one.flac\"\n  ]\n}");
}

TEST_F(WindowDocumentShellTest, AGoneEditorIsLeftAlone) {
  // An empty handle replaces the one attached by the fixture. The editor still exists and still
  // calls the shell, but the shell can no longer reach it, so the path must not turn up in the
  // list.
  document_shell.attach({});
  update([](Editor& e, EditorContext&) { e.services.shell->add_recent_file("/gone/one.flac"); });
  h.run_until_idle();
  EXPECT_TRUE(read().recent_files.paths.empty());
}

TEST_F(WindowDocumentShellTest, LessonStepsAndTheTourEndGoToTheRunningLesson) {
  // The tour is started without the shell, which shows that `mark_lesson_step` finds whichever
  // lesson the app is running.
  learn::GuideTour::start({.steps = {{"cut", "Cut"}}, .id = "sound-cut", .title = "Cut"}, h.app());
  update([](Editor& e, EditorContext&) { e.services.shell->mark_lesson_step("cut"); });
  EXPECT_TRUE(learn::GuideTour::running(h.app())->done.contains("cut"));
  // Returning to the start screen ends the lesson.
  update([](Editor& e, EditorContext& cx) { e.show_start_screen(cx); });
  EXPECT_EQ(learn::GuideTour::current_id(h.app()), std::nullopt);
}

TEST_F(WindowDocumentShellTest, ATaskTourRunsAsTheLesson) {
  update([](Editor& e, EditorContext&) {
    // The values are given by position: the id, the title, then the steps as pairs of step name
    // and text. The expectations below pin that order.
    e.services.shell->start_tour({"sound-tone", "Make a test tone", {{"generate", "Make a sound"}, {"export", "Export it"}}});
  });
  const learn::ActiveTour* running = learn::GuideTour::running(h.app());
  // Stops the test here, since the lines below read through the pointer. The size check further
  // down does the same for `steps[1]`.
  ASSERT_NE(running, nullptr);
  EXPECT_EQ(running->spec.id, "sound-tone");
  EXPECT_EQ(running->spec.title, "Make a test tone");
  ASSERT_EQ(running->spec.steps.size(), 2u);
  EXPECT_EQ(running->spec.steps[1].step, "export");
  EXPECT_EQ(running->spec.steps[1].text, "Export it");
}

// The editor window's views with the start screen drawn while no document is open.
class StartScreenViews final : public sound_app::editor::WindowViews {
 public:
  explicit StartScreenViews(ui::Entity<home::view::StartScreen> screen) : screen_(std::move(screen)) {}
  // Hands out the screen it was given instead of a new one, so the test holds the very entity
  // whose focus it checks.
  ui::Entity<home::view::StartScreen> create_start_screen(l10n::TextGetter) override { return screen_; }
  // This and the next two return empty entities, as the test needs only the start screen.
  ui::Entity<ui::components::tour::Tour> create_tour() override { return {}; }
  ui::Entity<learn::LearnPanel> create_learn_panel() override { return {}; }
  ui::Entity<doc::jobs::Jobs> create_job_registry() override { return {}; }
  sound_app::editor::RunningGuide& running_guide() override { return guide_; }
  ui::AnyElement render_start_screen(ui::ViewContext&) override { return home::view::start_screen_element(screen_); }
  ui::AnyElement render_learn_panel(ui::ViewContext&) override { return ui::div().into_any_element(); }
  void apply_reduce_motion() override {}

 private:
  ui::Entity<home::view::StartScreen> screen_;
  sound_app::editor::testing::ScriptedGuide guide_;
};

TEST_F(WindowDocumentShellTest, ShowingTheStartScreenAgainGivesItTheFocus) {
  const ui::Entity<home::view::StartScreen> screen =
      home::view::create_start_screen(read().window, l10n::getter<&l10n::StartTexts::search_placeholder_short>, "Orvandel", h.app());
  StartScreenViews views(screen);
  h.app().set_global(AppHostGlobal{std::make_shared<testing::FakeHost>()});
  update([&](Editor& e, EditorContext&) { e.views = &views; });
  document_shell.attach_start_screen(screen.downgrade());
  // Takes the focus away first and checks that it is gone, so that the focus seen at the end can
  // only come from showing the screen again.
  ui::blur(h.window());
  h.run_until_idle();
  EXPECT_FALSE(ui::is_focused(h.window(), screen.read(h.app()).focus));
  update([](Editor& e, EditorContext& cx) { e.show_start_screen(cx); });
  h.run_until_idle();
  EXPECT_TRUE(ui::is_focused(h.window(), screen.read(h.app()).focus));
  // `views` is a local of this test while the editor belongs to the fixture and lives longer, so
  // the pointer is cleared before it would dangle.
  update([](Editor& e, EditorContext&) { e.views = nullptr; });
}

}  // namespace
}  // namespace shell
