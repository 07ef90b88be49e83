#pragma once

// The elements with a role as accessible children of their window's host widget, and focus
// moves told to assistive tools.

#include <QAccessibleInterface>
#include <string>

namespace ui {
class Window;
}

namespace ui::qt {

class HostWidget;

// Lets Qt find the accessible children of host widgets; safe to call more than once.
void install_accessibility();

// Tells assistive tools when focus moved to another element with a role; `announced` holds the
// path last told. Answers the element told of, or null when focus did not move to one.
QAccessibleInterface* announce_accessible_focus(HostWidget& widget, const Window& window, std::string& announced);

}  // namespace ui::qt
