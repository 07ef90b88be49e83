/*
 * Checks how Qt key events become keystrokes and which action each raises, depending on where the
 * focus is. A small element tree stands for the editor, with a text field inside the editor
 * context and a plain area and a button inside the nested sound area context. Each press is
 * translated from Qt, sent through the harness and reported as the name of the first action
 * raised, or "none". The bindings must be registered and the tree rendered before a test can focus
 * anything. A last test checks the translation alone, without a window.
 */
#include "app/key_bindings.h"

#include "actions/key_contexts.h"
#include "ui/input/dispatch.h"
#include "ui/kit/root.h"
#include "ui/qt/key_event.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace sound_app::app {
namespace {

// The editor's outline: SoundEditor around a toolbar field and the SoundArea with a focusable
// document area. Every raised action is logged by name.
class EditorKeys : public testing::Test {
 protected:
  void SetUp() override {
    ui::add_key_bindings(h.app(), ui::kit::root_key_bindings());
    register_editor_key_bindings(h.app());
    // Logs only keystrokes that matched an action. Detaching keeps the observer running after the
    // set-up returns.
    ui::observe_keystrokes(h.app(), [this](const ui::KeystrokeEvent& e, ui::ViewContext&) {
      if (e.action) raised.emplace_back(e.action->name());
    }).detach();
    // The focus handles come from the view context, so they are empty until this first render has
    // run.
    h.render([this](ui::ViewContext& cx) {
      field = cx.use_focus_handle("field");
      area = cx.use_focus_handle("area");
      button = cx.use_focus_handle("button");
      ui::Div input = ui::div().id("field").track_focus(*field);
      // Stands for a text field's claim on keys: anything that types text, plus cmd-c and cmd-v.
      // Cmd-z types nothing and is not listed, so it passes on to the editor's undo.
      input.input().edits_key = [](const ui::KeyDownEvent& e, ui::ViewContext&) {
        const auto& m = e.keystroke.modifiers;
        return !e.text.empty() || (m.command && (e.keystroke.key == "c" || e.keystroke.key == "v"));
      };
      return ui::kit::root()
          .child(ui::div().key_context(std::string(actions::kSoundEditorContext)).child(std::move(input)).child(
              ui::div()
                  .key_context(std::string(actions::kSoundAreaContext))
                  .child(ui::div().id("area").track_focus(*area))
                  .child(ui::div().id("button").size(10).track_focus(*button).on_click(
                      [this](const ui::ClickEvent&, ui::EventContext&) { ++button_clicks; }))))
          .into_any_element();
    });
  }

  // Clears the log first, so the name returned belongs to this press and not to an earlier one.
  std::string press_qt(int key, Qt::KeyboardModifiers modifiers, const QString& text = {}) {
    raised.clear();
    auto event = ui::qt::key_down_from_qt(key, modifiers, text, false);
    EXPECT_TRUE(event);
    ui::test::press(h, *event);
    return raised.empty() ? "none" : raised.front();
  }
  void focus(const ui::FocusHandle& handle) {
    ui::focus(h.window(), handle);
    h.run_until_idle();
  }

  ui::test::Harness h;
  std::optional<ui::FocusHandle> field, area, button;
  int button_clicks = 0;
  std::vector<std::string> raised;
};

// Tries each key from three places, since the same key can mean different things: Tab toggles the
// panels in the area but moves the focus from the field or with nothing focused.
TEST_F(EditorKeys, QtKeysRaiseTheBindingsOfTheFocusedContexts) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    std::string in_area;
    std::string in_field;  // in the editor, outside the area, in a text field
    std::string unfocused;
  };
  // Qt's control modifier stands for cmd. Ctrl+X gives "none" in the field because cut is bound to
  // the area, while "+" and "\\" give "none" there because the field takes them as text.
  const std::vector<Case> cases = {
      {Qt::Key_Z, Qt::ControlModifier, "\x1a", "sound::Undo", "sound::Undo", "none"},
      {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, "\x1a", "sound::Redo", "sound::Redo", "none"},
      {Qt::Key_X, Qt::ControlModifier, "\x18", "sound::Cut", "none", "none"},
      {Qt::Key_Plus, Qt::ShiftModifier, "+", "sound::ZoomIn", "none", "none"},
      {Qt::Key_Minus, Qt::ControlModifier, "", "sound::ZoomOut", "sound::ZoomOut", "none"},
      {Qt::Key_Backslash, Qt::NoModifier, "\\", "sound::ZoomAll", "none", "none"},
      {Qt::Key_Space, Qt::ShiftModifier, " ", "sound::Record", "none", "none"},
      {Qt::Key_Space, Qt::NoModifier, " ", "sound::PlayPause", "none", "none"},
      {Qt::Key_P, Qt::ShiftModifier, "P", "sound::CaptureNoise", "none", "none"},
      {Qt::Key_Tab, Qt::NoModifier, "\t", "sound::TogglePanels", "root::Tab", "root::Tab"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", "root::TabPrev", "root::TabPrev", "root::TabPrev"},
  };
  for (const Case& c : cases) {
    // The focus is set again before each press, because a Tab press in an earlier round may have
    // moved it.
    focus(*area);
    EXPECT_EQ(press_qt(c.key, c.modifiers, c.text), c.in_area) << c.in_area;
    focus(*field);
    EXPECT_EQ(press_qt(c.key, c.modifiers, c.text), c.in_field) << c.in_area;
    // With nothing focused no editor context applies, so only the root's Tab bindings can answer.
    ui::blur(h.window());
    h.run_until_idle();
    EXPECT_EQ(press_qt(c.key, c.modifiers, c.text), c.unfocused) << c.in_area;
  }
  // Tab inside the editor but outside the area moves focus instead.
  focus(*field);
  EXPECT_EQ(press_qt(Qt::Key_Tab, Qt::NoModifier, "\t"), "root::Tab");
  EXPECT_TRUE(ui::is_focused(h.window(), *area));
}

TEST_F(EditorKeys, AFocusedInputKeepsCopyAndTypedLetters) {
  focus(*field);
  EXPECT_EQ(press_qt(Qt::Key_C, Qt::ControlModifier, "\x03"), "none");
  EXPECT_EQ(press_qt(Qt::Key_M, Qt::NoModifier, "m"), "none");
  EXPECT_EQ(press_qt(Qt::Key_Z, Qt::ControlModifier, "\x1a"), "sound::Undo");
}

// The button sits inside the sound area, where Space would otherwise play. Only the plain key is
// taken as a click: Shift+Space still records and leaves the count at 1.
TEST_F(EditorKeys, SpaceOnAFocusedButtonClicksItInsteadOfPlaying) {
  focus(*button);
  EXPECT_EQ(press_qt(Qt::Key_Space, Qt::NoModifier, " "), "none");
  EXPECT_EQ(button_clicks, 1);
  EXPECT_EQ(press_qt(Qt::Key_Space, Qt::ShiftModifier, " "), "sound::Record");
  EXPECT_EQ(button_clicks, 1);
}

TEST(QtKeys, TranslateToBindingNotation) {
  struct Case {
    int key;
    Qt::KeyboardModifiers modifiers;
    QString text;
    std::string keystroke;
    std::string typed;
  };
  // Control is written as cmd and Meta as ctrl. Shift is dropped from "+", whose character already
  // implies it, but kept for a letter, as in alt-shift-a. Command, control and Return presses
  // carry no typed text.
  const std::vector<Case> cases = {
      {Qt::Key_Equal, Qt::ControlModifier, "=", "cmd-=", ""},
      {Qt::Key_Plus, Qt::ShiftModifier, "+", "+", "+"},
      {Qt::Key_A, Qt::MetaModifier, "a", "ctrl-a", ""},
      {Qt::Key_A, Qt::ShiftModifier | Qt::AltModifier, "A", "alt-shift-a", "A"},
      {Qt::Key_Backtab, Qt::ShiftModifier, "", "shift-tab", ""},
      {Qt::Key_Return, Qt::NoModifier, "\r", "enter", ""},
      {Qt::Key_F5, Qt::NoModifier, "", "f5", ""},
      {Qt::Key_9, Qt::NoModifier, "9", "9", "9"},
  };
  for (const Case& c : cases) {
    // The last argument marks the event as an auto-repeat, which must arrive as is_held.
    auto event = ui::qt::key_down_from_qt(c.key, c.modifiers, c.text, true);
    ASSERT_TRUE(event) << c.keystroke;
    EXPECT_EQ(event->keystroke.text(), c.keystroke);
    EXPECT_EQ(event->text, c.typed) << c.keystroke;
    EXPECT_TRUE(event->is_held);
  }
  // A modifier pressed on its own is no keystroke, so the translation returns nothing.
  EXPECT_FALSE(ui::qt::key_down_from_qt(Qt::Key_Shift, Qt::ShiftModifier, "", false));
}

}  // namespace
}  // namespace sound_app::app
