// The key bindings on the real editor window: each key reaches its operation from where the
// focus is, through the root's listeners.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/key_bindings.h"
#include "editor/tests/editor_doubles.h"
#include "ui/input/dispatch.h"
#include "ui/kit/root.h"
#include "ui/test/input.h"

namespace sound_app::app {
namespace {

using editor::Editor;
using editor::EditorContext;
using editor::testing::EditorFixture;
using editor::testing::file_tab;
using Log = std::vector<std::string>;

// Records the name of each operation a key reaches in place of running it. Operations not
// overridden here keep the quiet behaviour of the base class.
class KeyedOperations final : public editor::testing::QuietWindowOperations {
 public:
  void undo_redo(Editor&, bool undo, EditorContext&) override { log.push_back(undo ? "undo" : "redo"); }
  void cut(Editor&, EditorContext&) override { log.emplace_back("cut"); }
  void play_pause(Editor&, EditorContext&) override { log.emplace_back("play_pause"); }
  void deselect(Editor&, EditorContext&) override { log.emplace_back("deselect"); }
  void request_close_tab(Editor&, std::size_t index, EditorContext&) override {
    log.push_back("close " + std::to_string(index));
  }
  Log log;
};

void bind_keys(ui::App& app) {
  ui::add_key_bindings(app, ui::kit::root_key_bindings());
  register_editor_key_bindings(app);
  register_app_key_bindings(app);
}

// Presses keys on a real editor window whose operations are replaced by the log, with the focus
// placed by each test.
class EditorWindowKeys : public ::testing::Test {
 protected:
  void SetUp() override {
    bind_keys(f.h.app());
    f.open(file_tab(48000));
  }
  // The log is cleared after the focus has settled, so it holds only what the key itself caused.
  Log press_at(const ui::FocusHandle& where, std::string_view keys) {
    ui::focus(f.h.window(), where);
    f.settle();
    operations.log.clear();
    ui::test::press(f.h, keys);
    return operations.log;
  }
  const ui::FocusHandle& root() { return f.read().focus_handle; }
  const ui::FocusHandle& area() { return f.read().area_focus_handle; }

  // Declared before the fixture, which keeps a pointer to it: members are destroyed in reverse
  // order, so the operations outlive the window.
  KeyedOperations operations;
  EditorFixture f{{.operations = &operations}};
};

TEST_F(EditorWindowKeys, EachKeyReachesItsOperationFromItsContext) {
  struct Case {
    std::string keys;
    Log from_root;
    Log from_area;
  };
  // Undo, redo and closing work from the whole editor, while cut, play and deselect need the sound
  // area. An empty log means that the key reached no operation. "close 0" is the index of the only
  // tab.
  const std::vector<Case> cases = {
      {"cmd-z", {"undo"}, {"undo"}},
      {"cmd-shift-z", {"redo"}, {"redo"}},
      {"cmd-x", {}, {"cut"}},
      {"space", {}, {"play_pause"}},
      {"escape", {}, {"deselect"}},
      {"cmd-w", {"close 0"}, {"close 0"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(press_at(root(), c.keys), c.from_root) << c.keys;
    EXPECT_EQ(press_at(area(), c.keys), c.from_area) << c.keys;
  }
}

TEST_F(EditorWindowKeys, TabInTheAreaHidesAndShowsThePanels) {
  // Compares with the starting state, so the test does not depend on whether panels are shown at
  // first.
  const bool shown = f.read().show_panels;
  press_at(area(), "tab");
  EXPECT_EQ(f.read().show_panels, !shown);
  press_at(area(), "tab");
  EXPECT_EQ(f.read().show_panels, shown);
}

TEST(EditorWindowSeek, BackAndForwardKeysMoveTheRealPlayPosition) {
  EditorFixture f;
  bind_keys(f.h.app());
  // Twenty seconds leave room for a full step forward, so the end of the file cannot shorten it.
  f.open(file_tab(48000 * 20));
  ui::focus(f.h.window(), f.read().area_focus_handle);
  f.settle();
  ui::test::press(f.h, "left");
  // Going back from the start stays at 0; the position is unsigned and must not wrap. Going
  // forward then adds five seconds, 240,000 frames.
  EXPECT_EQ(f.read().play.play_position, 0u);
  ui::test::press(f.h, "right");
  EXPECT_EQ(f.read().play.play_position, 5u * 48000u);
}

}  // namespace
}  // namespace sound_app::app
