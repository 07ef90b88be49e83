/*
 * Answers each question about the running lesson by asking GuideTour again and keeps no copy
 * between calls.
 */
#include "shell/learn/running_lesson.h"

#include "shell/learn/guide_tour.h"

namespace shell::learn {

std::optional<std::string> RunningLesson::current_id() const { return GuideTour::current_id(app_); }

std::string RunningLesson::title() const {
  // With no tour running the title is empty, and steps() likewise returns an empty list.
  const ActiveTour* tour = GuideTour::running(app_);
  return tour ? tour->spec.title : std::string();
}

std::vector<sound_app::editor::GuideStep> RunningLesson::steps() const {
  std::vector<sound_app::editor::GuideStep> steps;
  if (const ActiveTour* tour = GuideTour::running(app_)) {
    // A step counts as done when the tour's done set contains its id.
    for (const TourSpecStep& step : tour->spec.steps) steps.push_back({step.text, tour->done.contains(step.step)});
  }
  return steps;
}

void RunningLesson::finish(ui::App& app) { GuideTour::finish(app); }

}  // namespace shell::learn
