/*
 * Measures in the window's current text style with size and weight replaced, so its font family
 * still counts.
 */
#include "widgets/text_role.h"

#include "ui/text_width.h"

namespace ui {

float measure_text_width(std::string_view text, const Window& window, float size, float weight, float padding) {
  TextStyle style = window.text_style();
  style.size = size;
  style.weight = weight;
  return text_box_width(text, style) + 2 * padding;
}

}  // namespace ui
