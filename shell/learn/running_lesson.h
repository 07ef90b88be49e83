#pragma once

// The running lesson as an editor window shows it: the application's `GuideTour`, read afresh on
// every frame, so that the checklist ticks a step as soon as the user has done it.

#include <optional>
#include <string>
#include <vector>

#include "editor/editor_neighbours.h"
#include "ui/app.h"

namespace shell::learn {

class RunningLesson final : public sound_app::editor::RunningGuide {
 public:
  explicit RunningLesson(ui::App& app) : app_(app) {}

  std::optional<std::string> current_id() const override;
  std::string title() const override;
  // The lesson's steps in order, each done once its step id was reported.
  std::vector<sound_app::editor::GuideStep> steps() const override;
  void finish(ui::App& app) override;

 private:
  ui::App& app_;
};

}  // namespace shell::learn
