#pragma once

// The editor operations the shell asks for (the start screen, the learn panel, "Show me"), so that
// the shell reaches the editor in one place and its tests can record what was asked. The one
// implementation works on `current_editor`'s editor; with none, every call does nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "ui/app.h"
#include "widgets/components/tour/tour.h"

namespace shell {

class ShellEditor {
 public:
  virtual ~ShellEditor() = default;

  // How many documents the editor has opened so far; none without an editor.
  virtual std::optional<std::uint64_t> opened_count(ui::App& app) = 0;

  // These run after the current update.
  virtual void open_paths(std::vector<std::filesystem::path> paths, ui::App& app) = 0;
  // A new empty document in a new tab.
  virtual void new_empty_document(std::uint32_t sample_rate, bool stereo, ui::App& app) = 0;
  virtual void new_podcast_session(ui::App& app) = 0;
  virtual void start_task(std::uint8_t task, ui::App& app) = 0;

  // These run at once.
  virtual void show_panels(ui::App& app) = 0;
  virtual void show_fixes_page(ui::App& app) = 0;
  virtual void show_markers_page(ui::App& app) = 0;
  virtual void show_effects_tab(ui::App& app) = 0;
  // Starts the editor's tour in its window with these steps.
  virtual void start_tour(std::vector<ui::components::tour::TourStep> steps, ui::App& app) = 0;
};

// Replaces the shell's editor (tests record the calls through it).
struct ShellEditorGlobal {
  std::shared_ptr<ShellEditor> editor;
};

// The installed one, else the one on the current editor.
ShellEditor& shell_editor(ui::App& app);

}  // namespace shell
