/*
 * Draws cells in a test harness and writes them out as labelled PNG pages. A page names its sheet
 * by widget; draw_page finds that sheet, renders each cell through one shared harness, lets the
 * cell act, copies the pixels and passes the shots to compose, which lays them out on a single
 * image. Sheets are expanded into pages by pages, one for each language and appearance, and
 * write_index lists pages as HTML. Both the PNG's file name and the image source in the index come
 * from page_name, so the two must keep using it or the links break.
 */
#pragma once

// What a widget gallery is made of: cells (one state of a widget, drawn alone in its own
// window and then acted on), sheets of cells per widget, and pages (a sheet in one language and
// appearance) composed into one labelled PNG each, with an index.html beside them.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "texts/language.h"
#include "ui/kit/root.h"
#include "ui/test/harness.h"
#include "widgets/appearance.h"
#include "widgets/tests/widget_harness.h"

namespace ui::gallery {

// An empty act is allowed and skipped. The size serves both as the window's size and as the size
// of the captured image.
struct Cell {
  std::string caption;
  Size size;
  std::function<AnyElement(ViewContext&)> view;
  // What the pointer or the keyboard does before the shot.
  std::function<void(test::Harness&)> act;
};

// The widget name is the key of the sheet: draw_page takes the first match, so a second sheet of
// the same name would not be drawn.
struct Sheet {
  std::string widget;
  std::vector<Cell> cells;
};

// Starting the items at the edge keeps a widget at its own size instead of stretching it across
// the cell.
inline Div stage(ViewContext& cx) {
  const UiPalette& palette = theme_colors(cx.app());
  return kit::root().bg(palette.window_background).text_color(palette.text).p(12).items_start();
}

// The view calls make each time it runs, so make must build a new element on every call and own or
// copy what it needs.
template <typename Make>
Cell cell(std::string caption, Size size, Make make, std::function<void(test::Harness&)> act = nullptr) {
  return {std::move(caption), size, [make](ViewContext& cx) { return stage(cx).child(make()).into_any_element(); }, std::move(act)};
}

// Units of size are used directly as pixel coordinates, which relies on a pixel ratio of 1.
// Fractions are cut off: a width of 76.5 gives 76 columns.
inline QImage capture(const test::Harness& h, Size size) {
  QImage image(static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const test::Pixel p = h.pixel(x, y);
      image.setPixel(x, y, qRgba(p.r, p.g, p.b, p.a));
    }
  }
  return image;
}

// Stops at the second colour found, so only a blank image is scanned in full. A single flat colour
// or an empty image gives false.
inline bool has_content(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
    for (int x = 0; x < image.width() && colours.size() < 2; ++x) colours.insert(image.pixel(x, y));
  }
  return colours.size() >= 2;
}

// Rows of shots left to right on a sheet 1100 px wide, a caption above each.
inline QImage compose(const std::vector<std::pair<std::string, QImage>>& shots, const UiPalette& palette) {
  constexpr int kCaption = 20;
  constexpr int kGap = 12;
  constexpr int kSheetWidth = 1100;
  std::vector<QPoint> places;
  int x = kGap, y = kGap, row_height = 0;
  for (const auto& [caption, shot] : shots) {
    // A shot 1064 px wide still fits, since 12 + 1064 + 12 is 1088. The second test keeps a shot
    // wider than the sheet from leaving an empty row above itself.
    if (x + shot.width() + kGap > kSheetWidth && x > kGap) {
      x = kGap;
      y += row_height + kGap;
      row_height = 0;
    }
    places.emplace_back(x, y);
    x += shot.width() + kGap;
    row_height = std::max(row_height, shot.height() + kCaption);
  }
  // Here y is still the top of the last row, so that row's height and a bottom gap are added.
  // Without shots the sheet is 24 px high.
  QImage sheet(kSheetWidth, y + row_height + kGap, QImage::Format_ARGB32);
  const Rgba back = paint_over(palette.border, palette.panel_background).to_rgba();
  sheet.fill(QColor::fromRgbF(back.r, back.g, back.b));
  QPainter painter(&sheet);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  painter.setFont(font);
  const Rgba ink = palette.text.to_rgba();
  painter.setPen(QColor::fromRgbF(ink.r, ink.g, ink.b));
  for (std::size_t i = 0; i < shots.size(); ++i) {
    // The caption's box is only as wide as its shot, so a longer caption is cut off.
    painter.drawText(QRect(places[i].x(), places[i].y(), shots[i].second.width(), kCaption - 4), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(shots[i].first));
    painter.drawImage(places[i].x(), places[i].y() + kCaption, shots[i].second);
  }
  return sheet;
}

struct Page {
  std::string widget;
  l10n::Language language;
  bool dark;
};

inline std::string page_name(const Page& page) {
  return fmt::format("{}-{}-{}", page.widget, l10n::language_code(page.language), page.dark ? "dark" : "light");
}

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of Page.
inline void PrintTo(const Page& page, std::ostream* out) { *out << page_name(page); }

// The gallery folder `name` in the build tree.
inline std::filesystem::path gallery_folder(std::string_view name) {
  const char* binary = std::getenv("ORV_BINARY_DIR");
  return std::filesystem::path(binary ? binary : ".") / "gallery" / name;
}

// Draws every cell of the page's sheet alone (after `before_each`), checks that it drew
// something and that no text reaches past its box, and saves the composed page in `folder`.
inline void draw_page(const Page& page, const std::vector<Sheet>& sheets, const std::filesystem::path& folder,
                      const std::function<void(test::WidgetHarness&)>& before_each = nullptr) {
  test::WidgetHarness h(page.dark);
  h.set_language(page.language);
  const auto sheet = std::ranges::find(sheets, page.widget, &Sheet::widget);
  ASSERT_NE(sheet, sheets.end()) << page.widget;
  std::vector<std::pair<std::string, QImage>> shots;
  for (const Cell& c : sheet->cells) {
    SCOPED_TRACE(c.caption);
    if (before_each) before_each(h);
    h.render(c.view, c.size);
    // A cell that does not settle ends the page here and no PNG is saved; the EXPECT checks below
    // let the remaining cells go on.
    ASSERT_TRUE(h.render_idle()) << h.render_idle().message;
    if (c.act) c.act(h);
    // Checked after the act, so text in a menu the act opened is covered too.
    EXPECT_EQ(h.texts_past_their_box(), std::vector<std::string>{});
    QImage shot = capture(h, c.size);
    EXPECT_TRUE(has_content(shot)) << "blank";
    shots.emplace_back(c.caption, std::move(shot));
  }
  std::filesystem::create_directories(folder);
  const QImage composed = compose(shots, h.palette());
  EXPECT_TRUE(has_content(composed));
  ASSERT_TRUE(composed.save(QString::fromStdString((folder / (page_name(page) + ".png")).string()), "PNG"));
}

inline std::vector<Page> pages(const std::vector<Sheet>& sheets) {
  std::vector<Page> all;
  for (const Sheet& sheet : sheets) {
    for (std::size_t language = 0; language < l10n::language_count; ++language) {
      for (bool dark : {false, true}) all.push_back({sheet.widget, static_cast<l10n::Language>(language), dark});
    }
  }
  return all;
}

inline void write_index(const std::filesystem::path& folder, const std::string& title, const std::vector<Page>& all) {
  std::filesystem::create_directories(folder);
  std::ofstream index(folder / "index.html", std::ios::trunc);
  index << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>" << title << "</title>\n"
        << "<style>body{font-family:sans-serif}img{max-width:100%;border:1px solid #ccc}</style>\n";
  std::string widget;
  for (const Page& page : all) {
    // Compares with the previous page only, so the pages of one widget must be adjacent to share a
    // heading.
    if (page.widget != widget) {
      widget = page.widget;
      index << "<h2>" << widget << "</h2>\n";
    }
    const std::string name = page_name(page);
    index << "<h3>" << name << "</h3>\n<img src=\"" << name << ".png\" alt=\"" << name << "\">\n";
  }
}

}  // namespace ui::gallery
