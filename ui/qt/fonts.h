#pragma once

#include <QFont>
#include <QStaticText>
#include <string_view>

#include "ui/text_layout.h"

namespace ui::qt {

// The Qt font for a font spec: "Menlo" (and any family naming itself mono) resolves to
// DejaVu Sans Mono, every other family to DejaVu Sans; no hinting, so that widths are the
// same at every size and on every machine.
QFont font_for(const FontSpec& spec);

// Reads the system's font list (fontconfig's configuration and font cache), which the first
// font looked up in the process would otherwise wait for. Needs the QGuiApplication; safe on
// any thread, since Qt's font database locks itself, so the application starts it on a
// worker thread while it opens its windows.
void load_font_list();

// Fonts and metrics kept per spec for painting and measuring (main thread).
const QFont& cached_font(const FontSpec& spec);
FontMetrics cached_metrics(const FontSpec& spec);
// A plain-text run laid out once for drawing, with its font and the font's metrics.
struct PreparedText {
  const QFont& font;
  FontMetrics metrics;
  const QStaticText& text;
};
PreparedText prepared_text(std::string_view text, const FontSpec& spec);

// The text measurer of the application: QFontMetricsF advances, cached per font and text.
class QtTextMeasurer final : public TextMeasurer {
 public:
  float advance(std::string_view text, const FontSpec& font) override;
  FontMetrics metrics(const FontSpec& font) override { return cached_metrics(font); }
  // One for the process: Qt's widths are the same for every measurer.
  TextLayoutCache* layout_cache() override;
};

}  // namespace ui::qt
