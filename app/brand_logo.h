#pragma once

// The process-wide cell that keeps the brand logo's SVG text for the window chrome: set once at
// launch, never cleared.

#include <optional>
#include <string_view>

namespace shell {

// Keeps `svg`, which must live for the whole process; a second call changes nothing.
void keep_brand_logo(std::string_view svg);
// The kept text; none before the launch kept it.
std::optional<std::string_view> brand_logo();

}  // namespace shell
