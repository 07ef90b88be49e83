// The commands that flip a preference, the interface mode, punch-in or the side panels: none
// makes a step, each works without a document.

#include <gtest/gtest.h>

#include "actions/action_types.h"
#include "editor/tests/editor_doubles.h"
#include "prefs/preferences.h"
#include "ui/input/dispatch.h"
#include "widgets/mode.h"

namespace sound_app::editor {
namespace {

using ::shell::prefs::Preferences;

// Replaces the window's operations so that requests to rebuild the menu bar can be counted.
class CountingMenus final : public testing::QuietWindowOperations {
 public:
  void rebuild_menu_bar() override { ++rebuilds; }
  int rebuilds = 0;
};

class PreferenceToggles : public ::testing::Test {
 protected:
  // Sends the action through the window, as a command would arrive, and settles so that its
  // effects are complete before anything is read.
  void raise(const ui::Action& action) {
    ui::dispatch_action(fx.h.window(), fx.h.app(), action);
    fx.settle();
  }
  Preferences current() { return Preferences::current(fx.h.app()); }

  // Declared before `fx`, which keeps its address, so it is constructed earlier and destroyed
  // later.
  CountingMenus menus;
  testing::EditorFixture fx{{.operations = &menus}};
};

TEST_F(PreferenceToggles, EachFlagFlipsAndRebuildsTheMenusAndTwiceIsBackToTheStart) {
  const struct {
    const char* name;
    std::shared_ptr<const ui::Action> action;
    bool Preferences::*flag;
  } rows[] = {
      {"loop", std::make_shared<sound::ToggleLoop>(), &Preferences::loop_playback},
      {"metronome", std::make_shared<sound::ToggleMetronome>(), &Preferences::metronome},
      {"snap", std::make_shared<sound::ToggleSnap>(), &Preferences::snap},
      {"ripple", std::make_shared<sound::ToggleRipple>(), &Preferences::ripple},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    // The start value is read instead of assumed, so the rows hold whatever the default of a flag
    // is.
    const bool first = current().*row.flag;
    menus.rebuilds = 0;
    raise(*row.action);
    EXPECT_EQ(current().*row.flag, !first);
    raise(*row.action);
    EXPECT_EQ(current().*row.flag, first);
    // Two flips must give two rebuilds, one for each change.
    EXPECT_EQ(menus.rebuilds, 2);
  }
  fx.open(testing::file_tab(1000));
  raise(sound::ToggleLoop{});
  EXPECT_TRUE(current().loop_playback);
  EXPECT_FALSE(fx.read().play.player.has_value()) << "nothing plays, so the engine is not asked";
  // The one step is the document's opening state; flipping a preference adds nothing to undo.
  EXPECT_EQ(fx.tab(0).history.steps.size(), 1u);
}

TEST_F(PreferenceToggles, TheModeGoesToAdvancedFirstThenSwitchesBack) {
  // With no mode stored yet, the first toggle has to treat the missing value as the simple mode
  // and switch to advanced.
  ASSERT_FALSE(fx.h.app().has_global<ui::UiMode>());
  raise(sound::ToggleMode{});
  EXPECT_TRUE(ui::is_advanced_mode(fx.h.app()));
  raise(sound::ToggleMode{});
  EXPECT_FALSE(ui::is_advanced_mode(fx.h.app()));
}

TEST_F(PreferenceToggles, PunchAndPanelsFlipTheWindowsFlags) {
  // The panels are compared with their earlier state, while punch-in is expected to start switched
  // off.
  const bool panels = fx.read().show_panels;
  raise(sound::TogglePanels{});
  EXPECT_EQ(fx.read().show_panels, !panels);
  raise(sound::TogglePunch{});
  EXPECT_TRUE(fx.read().play.punch);
  raise(sound::TogglePunch{});
  EXPECT_FALSE(fx.read().play.punch);
}

}  // namespace
}  // namespace sound_app::editor
