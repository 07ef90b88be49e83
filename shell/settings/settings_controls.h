#pragma once

// The shell's own controls on the settings pages: a dropdown of labelled choices and an
// appearance option card.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "shell/settings/settings_view.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace shell::settings {

struct Choice {
  std::string label;
  std::uint64_t value = 0;
};

// A trigger `id` showing the label of the choice equal to `current` (empty when none is) and
// the up-down chevrons, opening the menu "dropdown-menu:<id>" of every choice with the current
// one checked; an item hands its value to `choose`.
using ChoiceHandler = std::function<void(std::uint64_t value, ui::App& app)>;
ui::Div choice_dropdown(const std::string& id, std::vector<Choice> choices, std::uint64_t current,
                        ChoiceHandler choose, ui::ViewContext& cx);
// The same over a shell-level field.
ui::Div shell_dropdown(const std::string& id, std::vector<Choice> choices, std::uint64_t current,
                       settings_view::ShellChoiceSetter setter, ui::ViewContext& cx);

// "appearance-<name>" holding the icon and the label; drawn selected when `index` is the
// current appearance; a click chooses it.
ui::Div appearance_option(std::uint8_t current, std::uint8_t index, std::string label, std::string icon,
                          ui::ViewContext& cx);

// The selected option's shadow: black at 5 %, 1 px down, 2 px blur.
ui::BoxShadow selected_option_shadow();

}  // namespace shell::settings
