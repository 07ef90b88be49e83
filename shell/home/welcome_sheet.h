#pragma once

// The sheet over the start screen on the first launch: how the user wants to start (simple or
// advanced), the interface language and the appearance. Language and appearance are stored the
// moment they are picked; the mode only by Start. It keeps no state of its own.

#include <functional>
#include <string>
#include <vector>

#include "ui/color.h"
#include "ui/element.h"
#include "ui/view_context.h"
#include "widgets/components/tour/tour.h"

namespace shell::home::view {

struct WelcomeProps {
  std::string app_name;
  std::string craft_noun;
  // True chooses the "pro" card.
  std::function<void(bool advanced, ui::ViewContext&)> on_choose;
  // True is Start, false Skip.
  std::function<void(bool start, ui::ViewContext&)> on_finish;
  ui::Hsla accent;
  std::string app_icon;
  bool advanced_choice = false;
};

// "welcome": the backdrop over the whole start screen, taking every pointer input, holding
// "welcome-sheet"; Escape inside the sheet skips.
ui::AnyElement render_welcome_sheet(const WelcomeProps& props, ui::ViewContext& cx);

// The four steps through the start screen after Start in simple mode, in the current language.
std::vector<ui::components::tour::TourStep> start_tour_steps();

}  // namespace shell::home::view
