#pragma once

// The whole program launched in process with a scripted panels service, and the editor of its
// main window reached the way the app's own steps reach it.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string_view>
#include <utility>

#include "app/tests/in_process_launch.h"
#include "base/testing/file_test_folder.h"
#include "editor/tests/editor_doubles.h"
#include "shell/current_editor.h"
#include "shell/main_window.h"
#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "ui/test/input.h"
#include "widgets/toast.h"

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
  // Opens the file through File › Open… and its open panel.
  void open_from_file_menu(const std::filesystem::path& file) {
    panels->open_answers.push_back(std::vector<std::filesystem::path>{file});
    choose("File", "Open…");
    ASSERT_NE(editor().tab_in_view(), nullptr) << file;
  }
  // The notice on screen; empty when none shows.
  std::string notice() {
    const auto* state = h.app().has_global<ui::ToastState>() ? &h.app().global<ui::ToastState>() : nullptr;
    return state && state->current ? state->current->message : "";
  }
  // Keystrokes at the window as its host hands them on ("cmd-x", "shift-p").
  bool press_keys(std::string_view keystrokes) { return ui::test::press(h, *window, keystrokes); }
  // The left button at window points: pressed, moved while held, released.
  void mouse_down(ui::Point at, int clicks = 1) {
    h.app().update([&](ui::App& app) {
      ui::dispatch_mouse_down(*window, app, ui::MouseDownEvent{ui::MouseButton::Left, at, {}, clicks});
    });
    h.run_until_idle();
  }
  void mouse_drag(ui::Point to) {
    h.app().update([&](ui::App& app) {
      ui::dispatch_mouse_move(*window, app, ui::MouseMoveEvent{to, {}, ui::MouseButton::Left});
    });
    h.run_until_idle();
  }
  void mouse_up(ui::Point at) {
    h.app().update([&](ui::App& app) {
      ui::dispatch_mouse_up(*window, app, ui::MouseUpEvent{ui::MouseButton::Left, at, {}, 1});
    });
    h.run_until_idle();
  }
  void click(ui::Point at) {
    mouse_down(at);
    mouse_up(at);
  }

  ui::test::Harness h;
  ui::Window* window = nullptr;
  std::shared_ptr<editor::testing::ScriptedPanels> panels = std::make_shared<editor::testing::ScriptedPanels>();
};

}  // namespace sound_app::app::testing
