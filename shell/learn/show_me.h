#pragma once

// What a guide's "Show me" does: opens its practice file in the current editor and, once the file
// is open (or after five seconds), points at the place to begin with a one-step tour card.

#include <chrono>

#include "shell/learn/guides.h"
#include "ui/app.h"

namespace shell::learn {

inline constexpr std::chrono::milliseconds kShowMeCheckEvery{50};
inline constexpr int kShowMeChecks = 100;

// Nothing without a current editor.
void open_sample_by_id(const ShowMe& values, ui::App& app);

}  // namespace shell::learn
