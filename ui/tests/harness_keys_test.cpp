#include "ui/test/input.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "ui/input/dispatch.h"

namespace ui::test {
namespace {

// A field that notes every key that reaches it.
class HarnessKeys : public ::testing::Test {
 protected:
  HarnessKeys() {
    h_.render([this](ViewContext& cx) {
      field_ = cx.use_focus_handle("field");
      return div()
          .id("field")
          .size(20)
          .track_focus(*field_)
          .on_key_down([this](const KeyDownEvent& event, EventContext&) { keys_.push_back(event.keystroke.text()); })
          .into_any_element();
    });
    focus(h_.window(), *field_);
    h_.run_until_idle();
  }

  Harness h_;
  std::optional<FocusHandle> field_;
  std::vector<std::string> keys_;
};

TEST_F(HarnessKeys, AKeyTextItCannotReadFailsTheTestWithTheTextAndPressesNothing) {
  for (const char* unreadable : {"shift", "cmd-foo", "a cmd-"}) {
    EXPECT_NONFATAL_FAILURE(press(h_, unreadable), std::string("\"") + unreadable + "\"");
  }
  EXPECT_EQ(keys_, std::vector<std::string>{});
}

// Runs after the failures above, in the same program: they did not stop it.
TEST_F(HarnessKeys, ReadableKeysStillReachTheView) {
  press(h_, "a cmd-z");
  EXPECT_EQ(keys_, (std::vector<std::string>{"a", "cmd-z"}));
}

}  // namespace
}  // namespace ui::test
