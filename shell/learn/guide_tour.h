#pragma once

// The running lesson: a guided tour through one task in the editor, with a checklist of steps
// that the editor's actions tick off as the user performs them. One per application; nothing of
// it is saved.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/app.h"

namespace shell::learn {

struct TourSpecStep {
  std::string step;  // the lesson-step id that completes it, such as "open" or "cut"
  std::string text;
};

struct TourSpec {
  std::vector<TourSpecStep> steps;
  std::string id;  // the editor's lessons are "sound-" and a name
  std::string title;
};

struct ActiveTour {
  TourSpec spec;
  std::set<std::string, std::less<>> done;  // the step ids reported while it runs
};

// The application global. Every change notifies its observers and redraws every window.
struct GuideTour {
  std::optional<ActiveTour> active;

  // Replaces the running lesson with `spec` and an empty checklist, unless the installed
  // preferences turn guides off (then nothing changes).
  static void start(TourSpec spec, ui::App& app);
  // Ends the running lesson; nothing, not even a redraw, when none runs.
  static void finish(ui::App& app);
  static std::optional<std::string> current_id(ui::App& app);
  // The running lesson; none when no lesson runs.
  static const ActiveTour* running(ui::App& app);
};

// Reports that the user performed `step`: recorded once in a running lesson whose id begins with
// "sound-"; a repeated report changes nothing and redraws nothing.
void mark_lesson_step(std::string_view step, ui::App& app);

}  // namespace shell::learn
