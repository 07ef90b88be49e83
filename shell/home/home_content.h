#pragma once

// How the start screen reaches the application: its host and content when one is installed,
// and the actions of its entries, run on the current editor after the event that chose them.

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

#include "shell/app_host.h"
#include "ui/app.h"
#include "widgets/key_activation.h"

namespace shell::home::view {

// None without an installed host.
AppHost* installed_host(ui::App& app);
const AppContent* installed_content(ui::App& app);

// Runs `step` on the current editor once the current event has been handled; nothing without an
// editor, a content or a step.
ui::ActivateFn entry_action(std::shared_ptr<const EditorStep> step);

// Hands `paths` to the content to open; nothing without one.
void open_document_paths(std::vector<std::filesystem::path> paths, ui::App& app);

// Hands the paths the content can open, in their order, to it to open; when it can open none,
// shows the plain notice "This app cannot open that kind of file.". Nothing without a content.
void open_accepted_paths(std::span<const std::filesystem::path> paths, ui::App& app);

}  // namespace shell::home::view
