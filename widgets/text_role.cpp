#include "widgets/text_role.h"

#include <cmath>

#include "ui/text.h"

namespace ui {

float measure_text_width(std::string_view text, const Window& window, float size, float weight, float padding) {
  TextStyle style = window.text_style();
  style.size = size;
  style.weight = weight;
  return std::ceil(measure_line(text, style)) + 1 + 2 * padding;
}

}  // namespace ui
