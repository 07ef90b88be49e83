/*
 * Drives a text input with simulated keys inside an area that binds some of the same keys to an
 * action of its own. The fixture renders the input, records each text it reports and counts the
 * actions that reach the area. The tests compare these with the input's state and with a clipboard
 * held in memory. A key goes to the input while it is focused, and to the area's binding once the
 * focus is gone.
 */
#include "ui/kit/text_input.h"

#include "ui/input/dispatch.h"
#include "ui/keymap/keymap.h"
#include "ui/services/system_services.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"

#include <gtest/gtest.h>

namespace ui::kit {
namespace {

struct Copy final : UnitAction<Copy> {
  static constexpr std::string_view kName = "test::Copy";
};

// Keeps the clipboard in a string, so that a test can read what was copied and choose what is
// pasted; the other services do nothing.
struct Clipboard final : SystemServices {
  std::string text;
  std::string clipboard_text() override { return text; }
  void set_clipboard_text(const std::string& t) override { text = t; }
  void open_url(const std::string&) override {}
  void reveal(const std::filesystem::path&) override {}
  void open_folder(const std::filesystem::path&) override {}
  bool reduce_motion_requested() override { return false; }
};

class TextInput : public testing::Test {
 protected:
  void SetUp() override {
    set_system_services(h.app(), clipboard);
    // A focused input has its own use for both keys, a letter and copying, so area_copies tells
    // which side got them.
    add_key_bindings(h.app(), {*KeyBinding::make("cmd-c", Copy{}, "Area"), *KeyBinding::make("m", Copy{}, "Area")});
    h.render([this](ViewContext& cx) {
      state = use_text_input("name", cx);
      return div()
          .key_context("Area")
          .on_action<Copy>([this](const Copy&, EventContext&) { ++area_copies; })
          .child(text_input("name", *state, cx))
          .into_any_element();
    });
    state->update(h.app(), [this](TextInputState& s, Context<TextInputState>&) {
      s.on_change([this](const std::string& text, ViewContext&) { changes.push_back(text); });
    });
    test::click(h, "name");
  }
  std::string text() { return state->read(h.app()).text(); }

  test::Harness h;
  std::shared_ptr<Clipboard> clipboard = std::make_shared<Clipboard>();
  std::optional<Entity<TextInputState>> state;
  std::vector<std::string> changes;
  int area_copies = 0;
};

TEST_F(TextInput, AFocusedInputTakesTheKeysItEdits) {
  ASSERT_TRUE(is_focused(h.window(), state->read(h.app()).focus()));
  test::press(h, "m");
  test::press(h, "i");
  test::press(h, "x");
  test::press(h, "backspace");
  test::press(h, "left");
  // The caret stands between m and i after the step to the left, so k gives "mki".
  test::press(h, "k");
  EXPECT_EQ(text(), "mki");
  EXPECT_EQ(h.text("name.text"), "mki");
  test::press(h, "cmd-c");  // nothing selected: nothing copied, but the key stays here
  EXPECT_EQ(clipboard->text, "");
  test::press(h, "cmd-a");
  test::press(h, "cmd-c");
  EXPECT_EQ(clipboard->text, "mki");
  EXPECT_EQ(area_copies, 0);
  clipboard->text = "line\none";
  test::press(h, "cmd-v");  // replaces the selected text, without the line breaks
  EXPECT_EQ(text(), "lineone");
  test::press(h, "home");
  test::press(h, "delete");
  EXPECT_EQ(text(), "ineone");
  // One entry for each change of the text: moving the caret, selecting and copying add none.
  EXPECT_EQ(changes, (std::vector<std::string>{"m", "mi", "mix", "mi", "mki", "lineone", "ineone"}));
}

TEST_F(TextInput, SetTextPutsTheCaretAtTheEnd) {
  ViewContext cx(h.window(), h.app());
  state->update(h.app(), [&](TextInputState& s, Context<TextInputState>&) { s.set_text("Take \u00e9", cx); });
  // The caret counts bytes: five for "Take " and two for the accented letter make 7.
  EXPECT_EQ(state->read(h.app()).caret(), std::string("Take \u00e9").size());
  test::press(h, "backspace");  // removes the whole two-byte character
  EXPECT_EQ(text(), "Take ");
  blur(h.window());
  h.run_until_idle();
  // Without focus the same key runs the area's action and leaves the text alone.
  test::press(h, "m");
  EXPECT_EQ(text(), "Take ");
  EXPECT_EQ(area_copies, 1);
}

}  // namespace
}  // namespace ui::kit
