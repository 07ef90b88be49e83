#pragma once

// Hover, pressed and hover-group styles: laid over an element's own style while the frame is
// built, from what the pointer was over when the window last changed.

#include <string>
#include <string_view>
#include <vector>

namespace ui {

struct ElementData;
class Frame;
struct WindowInput;

// Applies the element's hover, group-hover and pressed styles that are in force for `path`.
void apply_pointer_styles(ElementData& element, std::string_view path, const WindowInput& input);

// The hover groups that have a member among `hovered_paths`.
std::vector<std::string> hovered_groups(const Frame& frame, const std::vector<std::string>& hovered_paths);

// Whether an element of the frame changes its style while pressed.
bool has_active_styles(const Frame& frame, const std::vector<std::string>& paths);
// Whether an element of the frame styles itself by one of these groups.
bool styles_by_groups(const Frame& frame, const std::vector<std::string>& groups);

}  // namespace ui
