#pragma once

// The whole program launched in process with a scripted panels service, and the editor of its
// main window reached the way the app's own steps reach it.

#include <gtest/gtest.h>

#include <memory>
#include <string_view>
#include <utility>

#include "app/tests/in_process_launch.h"
#include "base/testing/file_test_folder.h"
#include "editor/tests/editor_doubles.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"

namespace sound_app::app::testing {

class LaunchedEditor : public base::testing::FileTestFolder {
 protected:
  void SetUp() override {
    launch_in_process(h, path("home"));
    window = h.app().find_window(h.app().global<shell::MainWindow>().window->id);
    ASSERT_NE(window, nullptr);
    ui::set_panels(h.app(), panels);
  }
  // Runs `step` in an update of the current editor, then what it started, to the end.
  template <class F>
  void on_editor(F&& step) {
    shell::current_editor(h.app())->update(h.app(), std::forward<F>(step));
    h.run_until_idle();
  }
  const editor::Editor& editor() { return shell::current_editor(h.app())->read(h.app()); }
  const document::DocumentTab& tab() { return *editor().tab_in_view(); }
  void choose(std::string_view menu, std::string_view title) { choose_menu_item(h, *window, menu, title); }

  ui::test::Harness h;
  ui::Window* window = nullptr;
  std::shared_ptr<editor::testing::ScriptedPanels> panels = std::make_shared<editor::testing::ScriptedPanels>();
};

}  // namespace sound_app::app::testing
