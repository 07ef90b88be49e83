#pragma once

// What an element tells assistive tools: its role, name, description, value and states. Only
// elements that declare a role are seen; the window lists them in tree order each frame.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ui/geometry.h"

namespace ui {

class App;
class Window;

enum class AccessibleRole : std::uint8_t {
  Button,
  Slider,
  TabList,
  Tab,
  RadioGroup,
  RadioButton,
  MenuItem,
  Switch,
  Checkbox,
  Dialog,
};

struct AccessibleValue {
  double current = 0;
  double min = 0;
  double max = 0;
  double step = 0;
};

struct Accessibility {
  // Unset, the element is not seen.
  std::optional<AccessibleRole> role;
  std::string name;
  std::string description;
  // Sliders: the number, and the text it reads as ("-6.0 dB"; empty reads the number).
  std::optional<AccessibleValue> value;
  std::string value_text;
  // Switches, checkboxes and radio buttons.
  std::optional<bool> checked;
  // Tabs.
  bool selected = false;
  bool disabled = false;
};

struct AccessibleElement {
  std::string path;
  Accessibility accessibility;
  Bounds bounds;
  bool focusable = false;
  bool focused = false;
};

// The drawn elements of the latest frame that declare a role, in tree order.
std::vector<AccessibleElement> accessible_elements(const Window& window);

// An assistive tool sets the value of the element at `path` in the latest frame: its setter
// gets `value` clamped to the element's range. Answers false, calling nothing, when that element
// is not seen, has no value or no setter, is disabled, or `value` is not a number. Runs inside
// an update.
bool dispatch_accessible_value(Window& window, App& app, std::string_view path, double value);

}  // namespace ui
