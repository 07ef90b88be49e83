#pragma once

// What the editor's set-up uses of the application around it. Each interface is
// implemented by the subsystem that owns the service; tests use fakes.

#include <chrono>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "editor/editor_services.h"
#include "ui/app.h"

namespace sound_app::engine {
class DeviceLibrary;
}
namespace doc::jobs {
class Jobs;
}
namespace ui::components::tour {
class Tour;
}
// The shell's views sit above the editor, which holds them only by handle.
namespace shell {
class StartScreen;
}
namespace shell::learn {
class LearnPanel;
}

namespace sound_app::editor {

// Runs after each change; returns false when the observer has nothing left to observe
// (its editor is gone), which ends the subscription.
using ChangeObserver = std::function<bool()>;

// An application global whose changes can be observed (the preferences, the AI Connect
// session).
class ObservableGlobal {
 public:
  virtual ~ObservableGlobal() = default;
  virtual ui::Subscription observe(ChangeObserver observer) = 0;
};

// The window's foreground executor.
class WindowTasks {
 public:
  virtual ~WindowTasks() = default;
  // Calls `tick` after every `period` until it returns false.
  virtual void spawn_periodic(std::chrono::nanoseconds period, std::function<bool()> tick) = 0;
  // `guard` answers a request to close the window: true closes it.
  virtual void set_close_guard(std::function<bool()> guard) = 0;
};

// The application's content interface, asked only whether its lists are empty.
class AppContent {
 public:
  virtual ~AppContent() = default;
  virtual std::size_t new_document_preset_count() = 0;
  virtual std::size_t template_count() = 0;
};

// The views and registries the editor creates in its window; the editor keeps their handles.
// An empty handle stands for a view the window does not have.
class WindowViews {
 public:
  virtual ~WindowViews() = default;
  // The start screen, with its own tour card, learn panel and their subscriptions.
  virtual ui::Entity<shell::StartScreen> create_start_screen(std::string_view search_placeholder) = 0;
  virtual ui::Entity<ui::components::tour::Tour> create_tour() = 0;
  virtual ui::Entity<shell::learn::LearnPanel> create_learn_panel() = 0;
  virtual ui::Entity<doc::jobs::Jobs> create_job_registry() = 0;
  // Applies the reduce-motion preference to the application.
  virtual void apply_reduce_motion() = 0;
};

// The editor's own operations that other parts of the editor carry out.
class EditorOperations {
 public:
  virtual ~EditorOperations() = default;
  virtual void rebuild_menu_bar() = 0;
  virtual void apply_appearance() = 0;
  virtual void refresh() = 0;
  // The periodic update; `slow` on every twelfth tick.
  virtual void periodic_update(bool slow) = 0;
};

struct EditorNeighbours {
  ObservableGlobal& preferences;
  ObservableGlobal* ai_session = nullptr;  // none when the global is not set
  WindowTasks& window;
  WindowViews& views;
  AppContent* content = nullptr;  // none without the application's host
  EditorOperations& operations;
  std::optional<std::filesystem::path> data_folder;
  EditorServices services{};
  ui::WindowHandle handle{};  // the window the editor's prompts and panels belong to
  // The audio devices playback and recording use; without them none opens.
  engine::DeviceLibrary* devices = nullptr;
  // The application's display name, which names the recordings folder.
  std::string_view app_name = "Orvandel";
};

}  // namespace sound_app::editor
