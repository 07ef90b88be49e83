#pragma once

// A text measurer for layout tests: every code point is half the font size wide.

#include "ui/text_layout.h"

namespace ui::testing {

class FixedAdvanceMeasurer final : public TextMeasurer {
 public:
  float advance(std::string_view text, const FontSpec& font) override {
    float code_points = 0;
    for (unsigned char c : text) {
      if ((c & 0xc0) != 0x80) code_points += 1;
    }
    return code_points * font.size / 2;
  }
  FontMetrics metrics(const FontSpec& font) override { return {font.size * 0.8f, font.size * 0.2f}; }
};

}  // namespace ui::testing
