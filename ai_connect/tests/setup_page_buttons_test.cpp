// The page's buttons and switch, clicked in a window: each reaches the AI Connect session
// record it was made for.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ai_connect/setup_page.h"
#include "ai_connect/tests/scripted_clipboard.h"
#include "base/testing/manual_clock.h"
#include "base/testing/temp_folder.h"
#include "texts/tests/language_guard.h"
#include "ui/kit/root.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace shell::ai::page {
namespace {

namespace fs = std::filesystem;
using ui::components::button::Button;

// What the page reaches of the AI Connect session record.
struct FakeSession {
  // The page's handlers reach this part through the member pointer given to page_update_of in
  // show.
  SetupPageFields page;
  // Starts as true so that the click on "Ask Every Time" has something to change.
  bool allow_changes_for_session = true;
  // The values the switch asked for, in click order; the last one is also the position the switch
  // is drawn in.
  std::vector<bool> switched;
};

// Draws the page's controls with their real handlers over a fake session record. The configuration
// folders lie in a temporary folder, so a click writes real files there.
class SetupPageButtonsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The notices are compared as English text, so the language is set before anything is drawn.
    l10n::ui_language.store(static_cast<std::uint8_t>(l10n::Language::en));
    // The program path must name a file; an empty one will do. Its folder then gets mode 0755
    // whatever the umask, so that only the owner can write in it.
    base::testing::write_file(program_, "");
    ::chmod(program_.parent_path().c_str(), 0755);
    ui::set_system_services(h_.app(), clipboard_);
    session_ = h_.app().new_entity<FakeSession>();
    // The folders and the program are given as functions that read the fixture when they are
    // called.
    environment_ = std::make_shared<SetupPageEnvironment>(SetupPageEnvironment{
        [this] { return std::optional<AssistantConfigDirs>({folder_ / "support", folder_ / "codex"}); },
        [this] { return std::optional<SetupRequest>({"zorvik-sound", program_}); },
        [] { return fs::path("/nonexistent-temporary-folder"); }, &clock_, "Orvandel"});
  }

  void show() {
    const PageUpdate update = page_update_of(session_.downgrade(), &FakeSession::page);
    const ui::WeakEntity<FakeSession> weak = session_.downgrade();
    // The closure also runs for later redraws, after show has returned, so it holds its own copies
    // of update and weak.
    h_.render([=, this](ui::ViewContext& cx) {
      // With nothing recorded yet the switch is off. The upgrade is not checked because session_
      // keeps the record alive.
      const bool on = !weak.upgrade()->read(cx.app()).switched.empty() && weak.upgrade()->read(cx.app()).switched.back();
      return ui::kit::root()
          .child(setup_button(update, environment_, {Assistant::Codex, "Set Up", true, true}))
          .child(setup_button(update, environment_, {Assistant::Codex, "Remove", false, false}))
          .child(copy_settings_button(update, environment_, "Copy Settings"))
          .child(Button(std::string(kAskAgainId), "Ask Every Time").with_on_click(ask_every_time_handler(weak)))
          .child(ui::kit::switch_control(std::string(kSessionSwitchId), on,
                                         ai_connect_switch_handler([weak](ui::App& app, bool value) {
                                           (void)weak.update(app, [value](FakeSession& s, ui::Context<FakeSession>& c) {
                                             s.switched.push_back(value);
                                             // Has the window drawn again, so that the switch
                                             // shows the value just recorded.
                                             c.notify();
                                           });
                                         }),
                                         cx))
          .into_any_element();
    });
  }
  const FakeSession& session() { return session_.read(h_.app()); }

  l10n::testing::UiLanguageGuard language_;
  base::testing::TempFolder temporary_;
  // The order of these members matters: folder_ and program_ are built from the ones before them,
  // and clock_ outlives the fixture's hold on the environment that points to it.
  fs::path folder_ = temporary_.path();
  fs::path program_ = folder_ / "apps/orvandel";
  base::testing::ManualClock clock_;
  ui::test::WidgetHarness h_;
  std::shared_ptr<testing::ScriptedClipboard> clipboard_ = std::make_shared<testing::ScriptedClipboard>();
  ui::Entity<FakeSession> session_;
  std::shared_ptr<SetupPageEnvironment> environment_;
};

TEST_F(SetupPageButtonsTest, ClicksReachTheSessionRecord) {
  show();
  ui::test::click(h_, "ai-setup-codex-true");
  // The notice is null until a click sets it, and the checks below dereference it.
  ASSERT_NE(session().page.setup_notice, nullptr);
  EXPECT_EQ(*session().page.setup_notice, "Done. Restart Codex to finish.");
  EXPECT_NE(base::testing::read_file_text(folder_ / "codex/config.toml").find("[mcp_servers.zorvik-sound]"),
            std::string::npos);

  ui::test::click(h_, "ai-setup-codex-false");
  EXPECT_EQ(*session().page.setup_notice, "Removed. Restart Codex to finish.");
  // The section was the file's only content, so removing it leaves no text.
  EXPECT_EQ(base::testing::read_file_text(folder_ / "codex/config.toml"), "");

  ui::test::click(h_, std::string(kCopySettingsId));
  EXPECT_EQ(*session().page.setup_notice, "Copied");
  EXPECT_EQ(clipboard_->text, assistant_settings_text({"zorvik-sound", program_}));

  ui::test::click(h_, std::string(kAskAgainId));
  EXPECT_FALSE(session().allow_changes_for_session);

  ui::test::click(h_, std::string(kSessionSwitchId));
  // The switch must be redrawn as on before the second click; a click on the old drawing would ask
  // for true again.
  h_.run_until_idle();
  ui::test::click(h_, std::string(kSessionSwitchId));
  EXPECT_EQ(session().switched, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace shell::ai::page
