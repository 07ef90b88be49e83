#pragma once

#include <QFont>

#include "ui/text_layout.h"

namespace ui::qt {

// The Qt font for a font spec: "Menlo" resolves to DejaVu Sans Mono, every other family to
// DejaVu Sans; no hinting, so that widths are the same at every size and on every machine.
QFont font_for(const FontSpec& spec);

// The text measurer of the application: QFontMetricsF advances, cached per font and text.
class QtTextMeasurer final : public TextMeasurer {
 public:
  QtTextMeasurer();
  ~QtTextMeasurer() override;
  float advance(std::string_view text, const FontSpec& font) override;
  FontMetrics metrics(const FontSpec& font) override;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace ui::qt
