#pragma once

// What the element map of test builds (ORV_TEST_HOOKS) lists for one drawn frame: each element
// with an id that shows on screen, by its id path, with its visible rectangle and its texts.

#include <string>
#include <vector>

#include "ui/frame.h"
#include "ui/geometry.h"

namespace sound_app::app {

struct MappedElement {
  std::string path;
  ui::Bounds rect;  // what its clip leaves visible, moved by the origin given
  std::string text;
};

// The frame's elements with an id that are neither hidden nor clipped away, in tree order, their
// rectangles moved by `origin` (where the window's content starts on the screen).
std::vector<MappedElement> mapped_elements(const ui::Frame& frame, ui::Point origin);

}  // namespace sound_app::app
