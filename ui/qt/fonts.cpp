#include "ui/qt/fonts.h"

#include <QFontMetricsF>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <unordered_map>

#include "ui/text.h"

namespace ui::qt {
namespace {

struct FontKeyHash {
  std::size_t operator()(const FontSpec& k) const {
    std::size_t h = std::hash<std::string>()(k.family);
    h = h * 31 + std::hash<float>()(k.size);
    h = h * 31 + std::hash<float>()(k.weight);
    return h * 2 + (k.italic ? 1 : 0);
  }
};

struct CachedFont {
  QFont font;
  std::unique_ptr<QFontMetricsF> metrics;
  std::unordered_map<std::string, float> advances;
};

CachedFont& cached(const FontSpec& spec) {
  static std::unordered_map<FontSpec, CachedFont, FontKeyHash> fonts;
  auto it = fonts.find(spec);
  if (it == fonts.end()) {
    CachedFont f;
    f.font = font_for(spec);
    f.metrics = std::make_unique<QFontMetricsF>(f.font);
    it = fonts.emplace(spec, std::move(f)).first;
  }
  return it->second;
}

}  // namespace

QFont font_for(const FontSpec& spec) {
  const bool mono = spec.family == "Menlo" || spec.family.find("Mono") != std::string::npos;
  QFont font(mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
  const float size = std::max(1.0f, spec.size);
  if (size == std::round(size)) {
    font.setPixelSize(static_cast<int>(size));
  } else {
    font.setPointSizeF(size * 72.0f / 96.0f);  // fractional sizes at the 96 dpi of logical px
  }
  // Qt 6 weights are the 100..900 scale itself.
  font.setWeight(static_cast<QFont::Weight>(std::lround(std::clamp(spec.weight, 100.0f, 900.0f))));
  font.setItalic(spec.italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  return font;
}

const QFont& cached_font(const FontSpec& spec) { return cached(spec).font; }

FontMetrics cached_metrics(const FontSpec& spec) {
  const CachedFont& f = cached(spec);
  return {static_cast<float>(f.metrics->ascent()), static_cast<float>(f.metrics->descent())};
}

float QtTextMeasurer::advance(std::string_view text, const FontSpec& spec) {
  CachedFont& f = cached(spec);
  const std::string key(text);
  auto it = f.advances.find(key);
  if (it != f.advances.end()) return it->second;
  const float w = static_cast<float>(
      f.metrics->horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
  if (f.advances.size() > 20000) f.advances.clear();
  f.advances.emplace(key, w);
  return w;
}

}  // namespace ui::qt

namespace ui {

float measure_line(std::string_view text, const TextStyle& style) {
  QTextLayout layout(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                     qt::cached_font(font_of(style)));
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  float width = 0;
  if (line.isValid()) {
    line.setLineWidth(1e7);  // no wrapping: the line only has to exist
    width = static_cast<float>(line.naturalTextWidth());
  }
  layout.endLayout();
  return width;
}

}  // namespace ui
