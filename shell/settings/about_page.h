#pragma once

// The About page: the logo, the name and the version, then the support, update and log rows.

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "prefs/preferences.h"
#include "texts/text_groups.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace shell::settings {

inline constexpr float kAboutPageLogoSize = 56;

// The texts below take their values by placeholder name, and any other brace of a translation
// stays as it is.

// "Version {version}" with this build's version, for the About page and the About dialog.
std::string version_label(const l10n::ShellTexts& texts);

// "{project}, {licence} licence" with the licences joined by ", ".
std::string project_licence_label(const l10n::ModelTexts& texts, std::string_view project,
                                  std::span<const std::string_view> licences);

std::vector<ui::AnyElement> about_page(const prefs::ShellSettings& settings, ui::ViewContext& cx);

}  // namespace shell::settings
