#pragma once

// The editor operations the shell asks for (the start screen, the learn panel, "Show me"), so that
// the shell reaches the editor in one place and its tests can record what was asked. The one
// implementation works on `current_editor`'s editor; with none, every call does nothing.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "shell/learn/guides.h"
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

  // A guide's hint over the document its sample opened, at once: the editor shows its panels,
  // runs the preparation and points its tour's one card at the anchor.
  virtual void show_guide_step(learn::ShowMePrepare prepare, ui::components::tour::TourStep card,
                               ui::App& app) = 0;
};

// Replaces the shell's editor (tests record the calls through it).
struct ShellEditorGlobal {
  std::shared_ptr<ShellEditor> editor;
};

// The installed one, else the one on the current editor.
ShellEditor& shell_editor(ui::App& app);

}  // namespace shell
