#pragma once

#include "app/shell_app.h"

namespace sound_app::app {

// Orvandel's own descriptor, handed to shell::set_app first thing in every mode.
const shell::App& orvandel_app();

}  // namespace sound_app::app
