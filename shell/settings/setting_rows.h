#pragma once

// The rows of the AI Connect page's cards: a paragraph of muted text, and a setting row whose
// label column may shrink to nothing while its control keeps its size.

#include <optional>
#include <string>

#include "ui/element.h"
#include "ui/view_context.h"

namespace shell::settings {

ui::AnyElement section_title(std::string text, ui::ViewContext& cx);

ui::AnyElement setting_row(std::string title, std::optional<std::string> description,
                           std::optional<ui::AnyElement> control, ui::ViewContext& cx);

}  // namespace shell::settings
