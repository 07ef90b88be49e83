#pragma once

// The pages the shell builds itself from the stored shell-level settings: General and
// Appearance.

#include <optional>
#include <string>
#include <vector>

#include "prefs/preferences.h"
#include "shell/app_host.h"
#include "shell/settings/settings_controls.h"
#include "texts/text_groups.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace shell::settings {

// `host` may be null (no application hooks); `app_rows` are the application's rows for the page.
std::vector<ui::AnyElement> general_page(const prefs::ShellSettings& settings, AppHost* host,
                                         std::vector<ui::AnyElement> app_rows, ui::ViewContext& cx);
std::vector<ui::AnyElement> appearance_page(const prefs::ShellSettings& settings, AppHost* host,
                                            std::vector<ui::AnyElement> app_rows, ui::ViewContext& cx);

// The label of the language choice that follows the system, naming the detected language in
// its own words; a brace of the translation other than its placeholder stays as it is.
std::string follow_system_label(const l10n::ShellTexts& texts);

// The language choices of the preferences: following the system (255), then each language in
// its own words, by its index.
std::vector<Choice> language_choices();

}  // namespace shell::settings
