#pragma once

// A painter that keeps the rectangles it is asked to fill, in order, and draws nothing else.

#include <span>
#include <vector>

#include "ui/painter.h"

namespace sound_app::editor::testing {

class RecordingPainter final : public ui::Painter {
 public:
  struct Fill {
    ui::Bounds bounds;
    ui::Hsla color;
  };

  void fill_rect(ui::Bounds bounds, ui::Corners<float>, ui::Hsla color) override { fills.push_back({bounds, color}); }
  void outline_rect(ui::Bounds, ui::Corners<float>, float, ui::Hsla) override {}
  void draw_image(const ui::Image&, ui::Bounds, ui::Corners<float>, bool) override {}
  void stroke_polyline(std::span<const ui::Point>, float, ui::Hsla) override {}
  void fill_polygon(std::span<const ui::Point>, ui::Hsla) override {}
  void push_mask(ui::Bounds) override {}
  void pop_mask() override {}

  std::vector<Fill> fills;
};

}  // namespace sound_app::editor::testing
