#pragma once

// The two layout builders of every settings page: a row of a title, an optional description
// and a control, and a rounded group of rows divided by lines.

#include <optional>
#include <string>
#include <vector>

#include "ui/element.h"
#include "ui/view_context.h"

namespace shell::settings {

// A row's label column: the title (13 px, weight 500) over the optional description (12/16,
// muted), taking the room the row leaves and shrinking to `min_width`.
ui::Div label_column(std::string title, std::optional<std::string> description, float min_width, ui::ViewContext& cx);

ui::Div settings_row(ui::ViewContext& cx, std::string title, std::optional<std::string> description,
                     ui::AnyElement control);

ui::Div settings_group(ui::ViewContext& cx, std::vector<ui::AnyElement> rows);

}  // namespace shell::settings
