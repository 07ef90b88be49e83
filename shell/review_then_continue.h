#pragma once

// For the application host when it must know that no unsaved work is lost before it goes on.

#include <functional>

#include "ui/app.h"

namespace shell {

// Asks about every tab of the current editor with unsaved changes, one after the other; once
// each was saved or given up, `next` runs at the end of that update. A Cancel (or a failed save)
// releases `next` unrun. Without a current editor `next` runs at once.
void review_then_continue(ui::App& app, std::function<void(ui::App&)> next);

}  // namespace shell
