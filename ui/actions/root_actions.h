#pragma once

// The window root's own actions: moving focus along the tab order.

#include "ui/actions/action.h"

namespace ui::root {

struct Tab final : UnitAction<Tab> {
  static constexpr std::string_view kName = "root::Tab";
};
struct TabPrev final : UnitAction<TabPrev> {
  static constexpr std::string_view kName = "root::TabPrev";
};

}  // namespace ui::root
