/*
 * Sends cuts to a small focused view, first by key press and then by direct dispatch, and logs
 * what its listener receives. The fixture binds the key, draws the view and focuses it. The tests
 * compare the log and the handled or unhandled answers, with focus in place and after it is taken
 * away.
 */
#include "actions/action_types.h"
#include "actions/key_contexts.h"
#include "ui/input/dispatch.h"
#include "ui/keymap/keymap.h"
#include "ui/test/harness.h"
#include "ui/test/input.h"
#include "ui/view_context.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace sound_app::editor {
namespace {

// A view of the editor names the action it handles: inside the window's root, the SoundEditor
// context around a focusable area, with a listener for sound::Cut that logs every cut it receives.
class EditorActions : public testing::Test {
 protected:
  void SetUp() override {
    ui::add_key_bindings(h.app(), {*ui::KeyBinding::make("cmd-x", sound::Cut{}, actions::kSoundEditorContext)});
    h.render([this](ui::ViewContext& cx) {
      // Made on the first draw and kept in the fixture, so that later draws track the same handle.
      if (!area) area = cx.use_focus_handle("area");
      return ui::div()
          .child(ui::div()
                     .key_context(std::string(actions::kSoundEditorContext))
                     .on_action<sound::Cut>(
                         [this](const sound::Cut& cut, ui::EventContext&) { cuts.emplace_back(cut.name()); })
                     .child(ui::div().id("area").track_focus(*area).size(10)))
          .into_any_element();
    });
    // Has to follow the render, whose callback fills `area`; until then the optional is empty.
    ui::focus(h.window(), *area);
    h.run_until_idle();
  }
  bool dispatch(const ui::Action& action) {
    return h.app().update([&](ui::App& app) { return ui::dispatch_action(h.window(), app, action); });
  }

  ui::test::Harness h;
  std::optional<ui::FocusHandle> area;
  std::vector<std::string> cuts;
};

TEST_F(EditorActions, CutReachesTheViewThroughTheKeymapAndByDispatch) {
  EXPECT_TRUE(ui::test::press(h, "cmd-x"));
  EXPECT_EQ(cuts, std::vector<std::string>{"sound::Cut"});
  EXPECT_TRUE(dispatch(sound::Cut{}));
  EXPECT_EQ(cuts.size(), 2u);
}

TEST_F(EditorActions, OtherActionsAndKeysOutsideTheEditorPassTheViewBy) {
  EXPECT_FALSE(dispatch(sound::Copy{}));
  // With no focus the key press is no longer inside the context that the binding names.
  ui::blur(h.window());
  h.run_until_idle();
  EXPECT_FALSE(ui::test::press(h, "cmd-x"));
  EXPECT_TRUE(cuts.empty());
}

}  // namespace
}  // namespace sound_app::editor
