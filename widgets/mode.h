#pragma once

// The widget library's copy of the user's choice between the simple and the advanced mode.

#include <cstdint>

#include "ui/app.h"

namespace ui {

// One byte: 1 the advanced mode, 0 the simple one. Observe it with `App::observe_global`.
struct UiMode {
  std::uint8_t value = 0;
};

// The mode in force; 0 until first set.
std::uint8_t mode(App& app);
// Stores the mode and tells its observers; the value it already has changes nothing.
void set_mode(std::uint8_t value, App& app);
bool is_advanced_mode(App& app);

}  // namespace ui
