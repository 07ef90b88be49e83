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

QFont::Weight qt_weight(float weight) {
  // Qt 6 weights are the 100..900 scale itself.
  const int w = static_cast<int>(std::lround(std::clamp(weight, 100.0f, 900.0f)));
  return static_cast<QFont::Weight>(w);
}

struct FontKey {
  std::string family;
  float size;
  float weight;
  bool italic;
  bool operator==(const FontKey&) const = default;
};

struct FontKeyHash {
  std::size_t operator()(const FontKey& k) const {
    std::size_t h = std::hash<std::string>()(k.family);
    h = h * 31 + std::hash<float>()(k.size);
    h = h * 31 + std::hash<float>()(k.weight);
    return h * 2 + (k.italic ? 1 : 0);
  }
};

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
  font.setWeight(qt_weight(spec.weight));
  font.setItalic(spec.italic);
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setStyleStrategy(QFont::PreferOutline);
  font.setKerning(true);
  return font;
}

struct QtTextMeasurer::Impl {
  struct Font {
    QFont font;
    std::unique_ptr<QFontMetricsF> metrics;
    std::unordered_map<std::string, float> advances;
  };
  std::unordered_map<FontKey, Font, FontKeyHash> fonts;

  Font& get(const FontSpec& spec) {
    FontKey key{spec.family, spec.size, spec.weight, spec.italic};
    auto it = fonts.find(key);
    if (it == fonts.end()) {
      Font f;
      f.font = font_for(spec);
      f.metrics = std::make_unique<QFontMetricsF>(f.font);
      it = fonts.emplace(std::move(key), std::move(f)).first;
    }
    return it->second;
  }
};

QtTextMeasurer::QtTextMeasurer() : impl_(std::make_unique<Impl>()) {}
QtTextMeasurer::~QtTextMeasurer() = default;

float QtTextMeasurer::advance(std::string_view text, const FontSpec& spec) {
  Impl::Font& f = impl_->get(spec);
  auto it = f.advances.find(std::string(text));
  if (it != f.advances.end()) return it->second;
  const float w = static_cast<float>(
      f.metrics->horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
  f.advances.emplace(std::string(text), w);
  return w;
}

FontMetrics QtTextMeasurer::metrics(const FontSpec& spec) {
  Impl::Font& f = impl_->get(spec);
  return {static_cast<float>(f.metrics->ascent()), static_cast<float>(f.metrics->descent())};
}

}  // namespace ui::qt

namespace ui {

float measure_line(std::string_view text, const TextStyle& style) {
  QTextLayout layout(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                     qt::font_for(font_of(style)));
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  float width = 0;
  if (line.isValid()) {
    line.setLineWidth(1e9);
    width = static_cast<float>(line.naturalTextWidth());
  }
  layout.endLayout();
  return width;
}

}  // namespace ui
