/*
 * Renders the cells of one page in a test harness, checks each, and joins their pixel copies into
 * a single captioned PNG. `draw_page` drives this: it picks the sheet, captures each cell, then
 * hands the shots to `compose` and the result to `save_page`. `write_index` refers to the same
 * images through `page_name`, which ties the two outputs together. Problems are reported as test
 * failures, so both must run inside a test.
 */
#include "widgets/testing/gallery.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <span>
#include <string_view>
#include <system_error>
#include <utility>

#include <fmt/format.h>

#include "texts/tests/flat_texts.h"
#include "ui/kit/root.h"
#include "widgets/appearance.h"

namespace ui::gallery {
namespace {

// The harness must have been rendered at this `size`, as it alone decides which pixels are read.
// Fractions of a pixel are cut off.
QImage capture(const test::Harness& h, Size size) {
  QImage image(static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const test::Pixel p = h.pixel(x, y);
      image.setPixel(x, y, qRgba(p.r, p.g, p.b, p.a));
    }
  }
  return image;
}

// A single flat colour counts as blank, whatever the colour, and so does an empty image. The scan
// stops at the second colour, so only a blank shot is read to the end.
bool has_content(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
    for (int x = 0; x < image.width() && colours.size() < 2; ++x) colours.insert(image.pixel(x, y));
  }
  return colours.size() >= 2;
}

// Rows of shots left to right on a sheet 1100 px wide (wider for a wider shot, so that a window
// shows whole), a caption above each.
QImage compose(const std::vector<std::pair<std::string, QImage>>& shots, const UiPalette& palette) {
  constexpr int kCaption = 20;
  constexpr int kGap = 12;
  int sheet_width = 1100;
  // A shot 1280 px wide widens the sheet to 1280 + 2 × 12 = 1304, so it fits in a row of its own.
  for (const auto& [caption, shot] : shots) sheet_width = std::max(sheet_width, shot.width() + 2 * kGap);
  // Places are worked out before anything is drawn, because the height of the sheet is known only
  // after the last row.
  std::vector<QPoint> places;
  int x = kGap, y = kGap, row_height = 0;
  for (const auto& [caption, shot] : shots) {
    // Two shots 600 px wide on a sheet of 1100: the first stands at x = 12 and moves x to 624; 624
    // + 600 + 12 = 1236 is too wide, so the second starts a new row.
    if (x + shot.width() + kGap > sheet_width && x > kGap) {
      x = kGap;
      y += row_height + kGap;
      row_height = 0;
    }
    places.emplace_back(x, y);
    x += shot.width() + kGap;
    // The caption counts towards the row height; left out, the next row would overlap the bottom
    // of this one.
    row_height = std::max(row_height, shot.height() + kCaption);
  }
  QImage sheet(sheet_width, y + row_height + kGap, QImage::Format_ARGB32);
  // The border colour is blended onto the panel first, since only red, green and blue are passed
  // on and a translucent border would lose its alpha.
  const Rgba back = paint_over(palette.border, palette.panel_background).to_rgba();
  sheet.fill(QColor::fromRgbF(back.r, back.g, back.b));
  QPainter painter(&sheet);
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setPixelSize(11);
  painter.setFont(font);
  const Rgba ink = palette.text.to_rgba();
  painter.setPen(QColor::fromRgbF(ink.r, ink.g, ink.b));
  for (std::size_t i = 0; i < shots.size(); ++i) {
    // The caption box is 16 px high, which leaves 4 px above the shot, and as wide as the shot, so
    // a long caption cannot run into its neighbour's.
    painter.drawText(QRect(places[i].x(), places[i].y(), shots[i].second.width(), kCaption - 4), Qt::AlignLeft | Qt::AlignVCenter,
                     QString::fromStdString(shots[i].first));
    painter.drawImage(places[i].x(), places[i].y() + kCaption, shots[i].second);
  }
  return sheet;
}

void save_page(const QImage& composed, const std::filesystem::path& folder, const Page& page) {
  const std::filesystem::path file = folder / (page_name(page) + ".png");
  std::error_code error;
  // `QImage::save` does not create folders. A folder that exists already is no error here.
  std::filesystem::create_directories(folder, error);
  if (error) {
    ADD_FAILURE() << "the page " << file.string() << " could not be written: " << error.message();
  } else if (!composed.save(QString::fromStdString(file.string()), "PNG")) {
    ADD_FAILURE() << "the page " << file.string() << " could not be written";
  }
}

// Every text of the tables in `language`: the product's own labels, which no box may cut short.
// A user's names (files, tracks, markers) may be cut.
const std::set<std::string_view>& product_texts(l10n::Language language) {
  // Filled once per language and kept for the process. Map nodes do not move, so a returned
  // reference stays valid when another language is added. The sets hold views, so the texts behind
  // them must live as long.
  static std::map<l10n::Language, std::set<std::string_view>> tables;
  auto [at, added] = tables.try_emplace(language);
  if (added) {
    l10n::testing::for_each_group(language, [&](std::string_view, const auto& group) {
      for (std::string_view text : l10n::testing::flat_texts(group)) at->second.insert(text);
    });
  }
  return at->second;
}

std::vector<std::string> product_texts_cut_short(const test::Harness& h, l10n::Language language,
                                                 std::span<const std::string> cut_by_design) {
  std::vector<std::string> cut = h.texts_cut_short(cut_by_design);
  // Only an exact match with a table text is kept: a label joined from a product text and a file
  // name is not in the set and is dropped.
  std::erase_if(cut, [&](const std::string& text) { return !product_texts(language).contains(text); });
  return cut;
}

}  // namespace

// Names the PNG and its entry in the index, so both change together. The folder is not part of it,
// so widget names must be unique within a folder, or one page would overwrite another.
std::string page_name(const Page& page) {
  return fmt::format("{}-{}-{}", page.widget, l10n::language_code(page.language), page.dark ? "dark" : "light");
}

Div stage(ViewContext& cx) {
  const UiPalette& palette = theme_colors(cx);
  return kit::root().bg(palette.window_background).text_color(palette.text).p(12).items_start();
}

Cell window_cell(std::string caption, Size size, std::function<AnyElement(ViewContext&)> bar, std::function<void(test::Harness&)> act) {
  return {std::move(caption), size,
          [bar = std::move(bar)](ViewContext& cx) {
            const UiPalette& palette = theme_colors(cx);
            return kit::root()
                .size_full()
                .flex_col()
                .bg(palette.window_background)
                .text_color(palette.text)
                .child(bar(cx))
                .child(div().flex_1())
                .into_any_element();
          },
          std::move(act)};
}

// With ORV_BINARY_DIR unset the path is relative to the working directory: "tabs" gives
// "./gallery/tabs".
std::filesystem::path gallery_folder(std::string_view name) {
  const char* binary = std::getenv("ORV_BINARY_DIR");
  return std::filesystem::path(binary ? binary : ".") / "gallery" / name;
}

void draw_page(const PageGroup& group, const Page& page, const std::filesystem::path& folder) {
  test::WidgetHarness h(page.dark);
  // Must come before `group.sheets()`, because captions and cells may read their texts while they
  // are being made.
  h.set_language(page.language);
  const std::vector<Sheet> sheets = group.sheets();
  const auto sheet = std::ranges::find(sheets, page.widget, &Sheet::widget);
  ASSERT_NE(sheet, sheets.end()) << page.widget;
  std::vector<std::pair<std::string, QImage>> shots;
  for (const Cell& c : sheet->cells) {
    SCOPED_TRACE(c.caption);
    if (group.before_each) group.before_each(h);
    if (c.open) {
      c.open(h, c.size);
    } else {
      h.render(c.view, c.size);
    }
    // Settles the cell before `act`, so that simulated input meets a finished layout. A failure
    // here ends the page without an image, while the EXPECT checks below let the page go on and be
    // saved for inspection.
    ASSERT_TRUE(h.render_idle()) << h.render_idle().message;
    if (c.act) c.act(h);
    // A copy for each cell, so that one cell's exceptions do not carry over to the next.
    std::vector<std::string> cut_by_design = group.cut_by_design;
    cut_by_design.insert(cut_by_design.end(), c.cut_by_design.begin(), c.cut_by_design.end());
    EXPECT_EQ(h.texts_past_their_box(cut_by_design), std::vector<std::string>{});
    EXPECT_EQ(product_texts_cut_short(h, page.language, cut_by_design), std::vector<std::string>{});
    // The pixels are copied out now, because the next cell is drawn in the same harness.
    QImage shot = capture(h, c.size);
    EXPECT_TRUE(has_content(shot)) << "blank";
    shots.emplace_back(c.caption, std::move(shot));
  }
  const QImage composed = compose(shots, h.palette());
  EXPECT_TRUE(has_content(composed));
  save_page(composed, folder, page);
}

void write_index(const std::filesystem::path& folder, const std::vector<Page>& pages) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  const std::filesystem::path file = folder / "index.html";
  std::ofstream index(file, std::ios::trunc);
  index << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>" << folder.filename().string() << "</title>\n"
        << "<style>body{font-family:sans-serif}img{max-width:100%;border:1px solid #ccc}</style>\n";
  std::string widget;
  for (const Page& page : pages) {
    // A heading is written whenever the widget changes, so pages of one widget must be adjacent:
    // a, a, b gives two headings, but a, b, a gives three.
    if (page.widget != widget) {
      widget = page.widget;
      index << "<h2>" << widget << "</h2>\n";
    }
    const std::string name = page_name(page);
    index << "<h3>" << name << "</h3>\n<img src=\"" << name << ".png\" alt=\"" << name << "\">\n";
  }
  // Closing flushes the stream, so the check after it covers a failed open, a failed write and a
  // failed flush alike.
  index.close();
  if (!index) ADD_FAILURE() << "the index " << file.string() << " could not be written";
}

}  // namespace ui::gallery
