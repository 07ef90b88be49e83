#pragma once

// The two layout builders of every settings page: a row of a title, an optional description
// and a control, and a rounded group of rows divided by lines.

#include <optional>
#include <string>
#include <vector>

#include "ui/element.h"
#include "ui/view_context.h"

namespace shell::settings {

ui::Div settings_row(ui::ViewContext& cx, std::string title, std::optional<std::string> description,
                     ui::AnyElement control);

ui::Div settings_group(ui::ViewContext& cx, std::vector<ui::AnyElement> rows);

}  // namespace shell::settings
