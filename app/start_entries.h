#pragma once

// What the start screen offers in this application: the guided tasks, the new-document presets,
// the podcast template and the custom new file, each entry's action one request to the editor.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shell/app_host.h"

namespace sound_app::app {

struct StartRequest {
  enum class Kind : std::uint8_t { Task, NewFile, NewSession, NewFileSheet, PodcastSession };
  Kind kind = Kind::Task;
  std::uint8_t task = 0;  // Task: its kind, the position in the task table
  std::uint32_t sample_rate = 0;  // NewFile
  bool stereo = false;            // NewFile
  friend bool operator==(const StartRequest&, const StartRequest&) = default;
};

// Carries a request out on the editor; the application's runs the editor operation it names.
using StartRequestRunner = std::function<void(editor::Editor&, const StartRequest&, editor::EditorContext&)>;
void run_start_request(editor::Editor& e, const StartRequest& request, editor::EditorContext& cx);

// The entries in the current language, each action handing its request to `runner`.
std::vector<shell::HomeEntry> start_tasks(const StartRequestRunner& runner);
std::vector<shell::HomeEntry> new_document_presets(const StartRequestRunner& runner);
std::vector<shell::HomeEntry> start_templates(const StartRequestRunner& runner);
std::shared_ptr<shell::EditorStep> custom_new_file(const StartRequestRunner& runner);

}  // namespace sound_app::app
