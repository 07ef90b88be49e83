// The editor window's root: its title, the title bar's items and texts, the learn column and
// the window-wide commands.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "actions/action_types.h"
#include "ai_connect/session.h"
#include "editor/tests/editor_doubles.h"
#include "editor/window/editor_title_bar.h"
#include "ui/input/dispatch.h"
#include "ui/services/system_services.h"
#include "ui/test/input.h"
#include "widgets/appearance.h"
#include "widgets/toast.h"

namespace sound_app::editor {
namespace {

using testing::EditorFixture;
using testing::file_tab;
using testing::session_tab;

TEST(EditorRootTest, WithoutADocumentTheTitleIsTheAppsAndOnlyModeAndHelpShow) {
  EditorFixture f;
  EXPECT_EQ(f.h.window().title(), "Orvandel");
  for (const char* id : {"home", "undo", "redo", "workspace", "export", "ai-connect-chip"}) {
    EXPECT_EQ(f.h.find(id), nullptr) << id;
  }
  EXPECT_NE(f.h.find("mode-switch"), nullptr);
  EXPECT_NE(f.h.find("help"), nullptr);
  EXPECT_NE(f.h.find("sound"), nullptr);
}

TEST(EditorRootTest, AnOpenDocumentNamesTheWindowAndShowsItsControls) {
  EditorFixture f;
  f.open(file_tab(480, "<b>x</b>"));
  EXPECT_EQ(f.h.window().title(), "<b>x</b>");
  for (const char* id : {"home", "undo", "redo", "workspace", "export", "mode-switch", "help", "area"}) {
    EXPECT_NE(f.h.find(id), nullptr) << id;
  }
  f.open(file_tab(480, ""));
  EXPECT_EQ(f.h.window().title(), "");
}

TEST(EditorRootTest, TheSaveStateGoesWorkingThenSavedThenKeptSafe) {
  struct Case {
    const char* name;
    std::optional<std::filesystem::path> path;
    bool dirty;
    bool journalled;
    bool job;
    std::string_view state;
  };
  const std::vector<Case> cases = {
      {"new", std::nullopt, false, false, false, "Not saved yet"},
      {"saved", "/a.wav", false, false, false, "Saved"},
      {"edited", "/a.wav", true, false, false, "Edited"},
      {"journalled", "/a.wav", true, true, false, "Kept safe"},
      {"working", "/a.wav", false, true, true, "Working…"},
      {"working unsaved", std::nullopt, true, false, true, "Working…"},
  };
  for (const Case& c : cases) {
    document::DocumentTab tab = file_tab(10, "a.wav", c.dirty, c.path);
    tab.journal_current = c.journalled;
    if (c.job) tab.job_label = "Effect rack";
    EXPECT_EQ(save_state_text(tab), c.state) << c.name;
  }
}

TEST(EditorRootTest, UndoAndRedoNameTheirStepsAndAreOffAtTheEnds) {
  EditorFixture f;
  f.open(file_tab(480));
  EXPECT_EQ(undo_tip(f.tab(0).history), "Undo");
  EXPECT_EQ(redo_tip(f.tab(0).history), "Redo");
  f.commit_edit();
  EXPECT_EQ(undo_tip(f.tab(0).history), "Undo Edit");
  EXPECT_EQ(redo_tip(f.tab(0).history), "Redo");
  f.run([](Editor& e, EditorContext& cx) { e.undo_redo(true, cx); });
  EXPECT_EQ(undo_tip(f.tab(0).history), "Undo");
  EXPECT_EQ(redo_tip(f.tab(0).history), "Redo Edit");
}

TEST(EditorRootTest, HelpTwiceOpensAndClosesTheLearnColumn) {
  EditorFixture f;
  EXPECT_EQ(f.h.find("learn-column"), nullptr);
  ui::test::click(f.h, "help");
  f.settle();
  ASSERT_NE(f.h.find("learn-column"), nullptr);
  EXPECT_EQ(f.h.bounds("learn-column").size.width, 380);
  EXPECT_TRUE(f.read().learn_open);
  ui::test::click(f.h, "help");
  f.settle();
  EXPECT_EQ(f.h.find("learn-column"), nullptr);
}

TEST(EditorRootTest, TheWorkspaceSwitchFollowsTheDocumentKind) {
  EditorFixture f;
  f.open(session_tab());
  EXPECT_NE(f.h.find("workspace"), nullptr);
  f.open(file_tab(480));
  EXPECT_NE(f.h.find("workspace"), nullptr);
}

TEST(EditorRootTest, TheWindowCommandsReachTheWindow) {
  EditorFixture f;
  ui::dispatch_action(f.h.window(), f.h.app(), ::shell::Minimize());
  ui::dispatch_action(f.h.window(), f.h.app(), ::shell::ZoomWindow());
  EXPECT_EQ(f.h.host().operations().minimize, 1);
  EXPECT_EQ(f.h.host().operations().zoom, 1);
}

class OpenedLinks final : public ui::SystemServices {
 public:
  std::string clipboard_text() override { return {}; }
  void set_clipboard_text(const std::string&) override {}
  void open_url(const std::string& url) override { urls.push_back(url); }
  void reveal(const std::filesystem::path&) override {}
  void open_folder(const std::filesystem::path&) override {}
  bool reduce_motion_requested() override { return false; }
  std::vector<std::string> urls;
};

TEST(EditorRootTest, ContactSupportWritesAnEmailAndAboutOpensOverThisWindow) {
  EditorFixture f;
  auto links = std::make_shared<OpenedLinks>();
  ui::set_system_services(f.h.app(), links);
  ui::dispatch_action(f.h.window(), f.h.app(), ::shell::ContactSupport());
  ASSERT_EQ(links->urls.size(), 1u);
  EXPECT_TRUE(links->urls[0].starts_with("mailto:")) << links->urls[0];
  EXPECT_GT(links->urls[0].size(), std::string_view("mailto:").size());

  std::vector<ui::Window*> about_over;
  int app_about = 0;
  f.update([&](Editor& e, EditorContext& cx) {
    e.services.open_about = [&](ui::Window& window) { about_over.push_back(&window); };
    cx.notify();
  });
  f.settle();
  ui::on_app_action<::shell::About>(f.h.app(), [&](const ::shell::About&, ui::App&) { ++app_about; });
  ui::dispatch_action(f.h.window(), f.h.app(), ::shell::About());
  EXPECT_EQ(about_over, std::vector<ui::Window*>{&f.h.window()});
  EXPECT_EQ(app_about, 0);
}

TEST(EditorRootTest, ANoticeShowsOverTheWindowAndItsButtonRuns) {
  EditorFixture f;
  int ran = 0;
  f.h.app().update([&](ui::App& app) {
    ui::show_toast(ui::Toast{.message = "<b>Saved</b>", .action = ui::ToastAction{"Show", [&](ui::ViewContext&) { ++ran; }},
                             .is_error = false},
                   app);
  });
  f.settle();
  EXPECT_EQ(f.h.text("toast-message"), "<b>Saved</b>");
  ui::test::click(f.h, "toast-action");
  EXPECT_EQ(ran, 1);
  EXPECT_EQ(f.h.find("toast-message"), nullptr);
}

TEST(EditorRootTest, TheAiConnectChipSpeaksOfTheFirstConnection) {
  ::shell::ai::Session session(nullptr, {});
  EXPECT_EQ(ai_connect_label(session), "AI Connect on");
  session.connections.push_back({1, nullptr});
  EXPECT_EQ(ai_connect_label(session), "AI Connect on");
  session.connections.front().client = std::make_shared<const std::string>("<b>Claude</b>");
  EXPECT_EQ(ai_connect_label(session), "<b>Claude</b> connected");
  session.activity = std::make_shared<const std::string>("Reading");
  EXPECT_EQ(ai_connect_label(session), "<b>Claude</b> is working");
}

TEST(EditorRootTest, TheChipsThreeStatesHaveThreeColours) {
  EditorFixture f;
  ::shell::ai::Session session(nullptr, {});
  const ui::Hsla waiting = ai_connect_colour(session, f.h.app());
  session.connections.push_back({1, std::make_shared<const std::string>("Claude")});
  const ui::Hsla connected = ai_connect_colour(session, f.h.app());
  session.activity = std::make_shared<const std::string>("Reading");
  const ui::Hsla working = ai_connect_colour(session, f.h.app());
  EXPECT_NE(waiting, connected);
  EXPECT_NE(connected, working);
  EXPECT_NE(waiting, working);
}

}  // namespace
}  // namespace sound_app::editor
