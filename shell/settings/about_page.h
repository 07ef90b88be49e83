#pragma once

// The About page: the logo, the name and the version, then the support, update and log rows.

#include <vector>

#include "prefs/preferences.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace shell::settings {

inline constexpr float kAboutPageLogoSize = 56;

std::vector<ui::AnyElement> about_page(const prefs::ShellSettings& settings, ui::ViewContext& cx);

}  // namespace shell::settings
