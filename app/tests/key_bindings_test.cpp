/*
 * Holds the editor's default shortcuts to their table from three sides. The first test registers
 * them in a running app and reads back the size, order and menu texts of the keymap. The second
 * fills a bare keymap and matches keystrokes against context paths, without a window. The last
 * feeds a broken row to the table parser, which must end the process instead of dropping the row.
 */
#include "app/key_bindings.h"

#include "actions/action_types.h"
#include "actions/key_contexts.h"
#include "ui/test/harness.h"

#include <gtest/gtest.h>

#include <set>

namespace sound_app::app {
namespace {

TEST(EditorKeyBindings, FortyOneBindingsOfThirtySixActionsInOneRefresh) {
  ui::test::Harness h;
  int renders = 0;
  h.render([&](ui::ViewContext&) {
    ++renders;
    return ui::div().into_any_element();
  });
  // Counted after the first draw, so the difference below is what registration alone causes: one
  // redraw for all the bindings, not one for each.
  const int before = renders;
  register_editor_key_bindings(h.app());
  h.run_until_idle();
  EXPECT_EQ(renders, before + 1);

  const ui::Keymap& map = ui::keymap(h.app());
  ASSERT_EQ(map.bindings().size(), 41u);
  std::set<std::string_view> actions;
  for (const ui::KeyBinding& binding : map.bindings()) {
    actions.insert(binding.action().name());
    EXPECT_EQ(binding.keystrokes().size(), 1u);
  }
  // 41 bindings over 36 names leave five extra bindings; ZoomIn, with three, accounts for two of
  // them.
  EXPECT_EQ(actions.size(), 36u);
  EXPECT_EQ(map.bindings()[19].keystrokes().front().key, "-");
  EXPECT_TRUE(map.bindings()[19].keystrokes().front().modifiers.command);
  EXPECT_EQ(map.bindings()[34].keystrokes().front().key, "\\");
  EXPECT_EQ(map.display_binding(sound::ZoomIn{})->keystrokes().front().text(), "cmd-=");
  EXPECT_EQ(map.display_binding(sound::Record{})->keystrokes().front().text(), "cmd-r");
  EXPECT_EQ(map.display_binding(sound::Delete{})->keystrokes().front().text(), "backspace");
  EXPECT_EQ(map.bindings_for(sound::ZoomIn{}).size(), 3u);
  EXPECT_EQ(map.display_binding(sound::Batch{}), nullptr);
}

TEST(EditorKeyBindings, ContextsDecideWhereTheyWork) {
  ui::Keymap map;
  map.add(editor_key_bindings());
  const std::vector<std::string_view> editor = {"SoundEditor"};
  const std::vector<std::string_view> area = {"SoundEditor", "SoundArea"};
  // Gives the name of the action one keystroke reaches on a context path, outermost context first,
  // or "none".
  const auto action_for = [&](std::string_view keys, const std::vector<std::string_view>& path) -> std::string_view {
    const ui::KeyMatch match = map.match(std::vector{*ui::parse_keystroke(keys)}, path);
    return match.binding ? match.binding->action().name() : "none";
  };
  EXPECT_EQ(action_for("cmd-z", editor), "sound::Undo");
  EXPECT_EQ(action_for("cmd-z", area), "sound::Undo");
  EXPECT_EQ(action_for("cmd-x", editor), "none");
  EXPECT_EQ(action_for("cmd-x", area), "sound::Cut");
  EXPECT_EQ(action_for("space", editor), "none");
  EXPECT_EQ(action_for("space", area), "sound::PlayPause");
  EXPECT_EQ(action_for("shift-space", area), "sound::Record");
  EXPECT_EQ(action_for("cmd-r", editor), "sound::Record");
  EXPECT_EQ(action_for("+", area), "sound::ZoomIn");
  EXPECT_EQ(action_for("cmd--", editor), "sound::ZoomOut");
}

TEST(EditorKeyBindingsDeathTest, AnUnparsableTextStopsStartUp) {
  const std::vector<KeyBindingText> table = {
      {"cmd-z", std::make_shared<sound::Undo>(), actions::kSoundEditorContext},
      {"hyper-z", std::make_shared<sound::Redo>(), actions::kSoundEditorContext},
  };
  // EXPECT_DEATH takes a regular expression, hence the escaped parentheses.
  EXPECT_DEATH(key_bindings_from(table), "called `Result::unwrap\\(\\)` on an `Err` value");
}

}  // namespace
}  // namespace sound_app::app
