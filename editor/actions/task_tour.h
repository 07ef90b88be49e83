#pragma once

// The guided tour a start-screen task runs: its id, its title and its steps, each the element
// id of the control it points at and the text that tells what to do there.

#include <string>
#include <vector>

namespace sound_app::editor {

struct TaskTourStep {
  std::string anchor;
  std::string text;
  friend bool operator==(const TaskTourStep&, const TaskTourStep&) = default;
};

struct TaskTour {
  std::string id;
  std::string title;
  std::vector<TaskTourStep> steps;
  friend bool operator==(const TaskTour&, const TaskTour&) = default;
};

}  // namespace sound_app::editor
