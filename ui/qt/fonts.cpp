/*
 * Resolves font specs to Qt fonts and keeps, per spec, the font, its metrics, measured widths and
 * prepared texts. Measuring and drawing both go through `cached`, so they work from the same font.
 * These caches are static and unlocked and belong to the main thread; `load_font_list` touches
 * none of them. `measure_line` takes its font from there too, but lays its text out on each call.
 */
#include "ui/qt/fonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QStaticText>
#include <QString>
#include <QTextLayout>
#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "ui/text.h"
#include "ui/text_layout_cache.h"

namespace ui::qt {
namespace {

struct FontKeyHash {
  std::size_t operator()(const FontSpec& k) const {
    std::size_t h = std::hash<std::string>()(k.family);
    h = h * 31 + std::hash<float>()(k.size);
    h = h * 31 + std::hash<float>()(k.weight);
    // Doubling frees the lowest bit for italic, so an upright font and its italic differ in hash.
    return h * 2 + (k.italic ? 1 : 0);
  }
};

// Lets the maps be searched with a string_view, without making a string.
struct TextHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>()(s); }
};

struct CachedFont {
  QFont font;
  // Held by pointer because `QFontMetricsF` has no default constructor and the struct is filled
  // after it is made.
  std::unique_ptr<QFontMetricsF> metrics;
  FontMetrics line_metrics;
  std::unordered_map<std::string, float, TextHash, std::equal_to<>> advances;
  std::unordered_map<std::string, QStaticText, TextHash, std::equal_to<>> texts;
};

CachedFont& cached(const FontSpec& spec) {
  // Rehashing does not move an `unordered_map`'s elements and nothing is erased here, so the
  // pointers in `recent` and the references returned stay good.
  static std::unordered_map<FontSpec, CachedFont, FontKeyHash> fonts;
  // Texts alternate between a few fonts (a label's, a value's): the ones used last answer
  // most lookups without hashing, the latest first.
  static std::array<std::pair<const FontSpec*, CachedFont*>, 4> recent{};
  for (std::size_t i = 0; i < recent.size() && recent[i].first; ++i) {
    if (*recent[i].first == spec) {
      // Moves the hit to the front and keeps the order of the rest: a hit on C in A B C D gives C
      // A B D.
      std::rotate(recent.begin(), recent.begin() + static_cast<std::ptrdiff_t>(i),
                  recent.begin() + static_cast<std::ptrdiff_t>(i) + 1);
      return *recent.front().second;
    }
  }
  auto it = fonts.find(spec);
  if (it == fonts.end()) {
    CachedFont f;
    f.font = font_for(spec);
    f.metrics = std::make_unique<QFontMetricsF>(f.font);
    f.line_metrics = {static_cast<float>(f.metrics->ascent()), static_cast<float>(f.metrics->descent())};
    it = fonts.emplace(spec, std::move(f)).first;
  }
  // A B C D turns into D A B C, and the new font then overwrites D, the one used longest ago.
  std::rotate(recent.begin(), recent.end() - 1, recent.end());
  recent.front() = {&it->first, &it->second};
  return it->second;
}

}  // namespace

void load_font_list() { (void)QFontDatabase::families(); }

QFont font_for(const FontSpec& spec) {
  const bool mono = spec.family == "Menlo" || spec.family.find("Mono") != std::string::npos;
  QFont font(mono ? QStringLiteral("DejaVu Sans Mono") : QStringLiteral("DejaVu Sans"));
  const float size = std::max(1.0f, spec.size);
  // `setPixelSize` takes whole numbers, so 13 goes in as pixels, while 13.5 becomes 13.5 * 72 / 96
  // = 10.125 points.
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

FontMetrics cached_metrics(const FontSpec& spec) { return cached(spec).line_metrics; }

float QtTextMeasurer::advance(std::string_view text, const FontSpec& spec) {
  CachedFont& f = cached(spec);
  auto it = f.advances.find(text);
  if (it != f.advances.end()) return it->second;
  const float w = static_cast<float>(
      f.metrics->horizontalAdvance(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()))));
  // Emptied whole rather than entry by entry; the check comes before the insert, so a font holds
  // at most 20001 widths.
  if (f.advances.size() > 20000) f.advances.clear();
  f.advances.emplace(std::string(text), w);
  return w;
}

TextLayoutCache* QtTextMeasurer::layout_cache() {
  static TextLayoutCache cache(4096);
  return &cache;
}

PreparedText prepared_text(std::string_view text, const FontSpec& spec) {
  CachedFont& f = cached(spec);
  auto it = f.texts.find(text);
  if (it == f.texts.end()) {
    // Clearing destroys the prepared texts, and a `PreparedText` refers to one. Draw it before
    // asking for another text in the same font.
    if (f.texts.size() > 4000) f.texts.clear();
    QStaticText prepared(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    prepared.setTextFormat(Qt::PlainText);  // never read as markup
    prepared.setPerformanceHint(QStaticText::AggressiveCaching);
    prepared.prepare(QTransform(), f.font);
    it = f.texts.emplace(std::string(text), std::move(prepared)).first;
  }
  return {f.font, f.line_metrics, it->second};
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
    // The natural width is what the text itself takes, not the 1e7 the line was given.
    width = static_cast<float>(line.naturalTextWidth());
  }
  layout.endLayout();
  return width;
}

}  // namespace ui
