#pragma once

// Questions and file panels on Qt: a window-modal QMessageBox in plain text, and QFileDialog
// opened with open(). The save panel sets the required extension on the typed name before it
// asks whether to replace a file of that name.

#include <QFileDialog>
#include <functional>

#include "ui/services/panels.h"

namespace ui::qt {

class SavePanelDialog final : public QFileDialog {
 public:
  SavePanelDialog(QWidget* parent, const SavePanelOptions& options);

  // Asked for an existing file of the final name; the default asks with a message box.
  std::function<bool(const std::filesystem::path&)> confirm_replace;
  // The final name once accepted.
  const std::optional<std::filesystem::path>& chosen() const { return chosen_; }

  void accept() override;

 private:
  SavePanelOptions options_;
  std::optional<std::filesystem::path> chosen_;
};

class QtPanels final : public Panels {
 public:
  void prompt(Window& window, Prompt prompt, PromptAnswer answer) override;
  void open_panel(Window& window, OpenPanelOptions options, OpenPanelAnswer answer) override;
  void save_panel(Window& window, SavePanelOptions options, SavePanelAnswer answer) override;
};

}  // namespace ui::qt
