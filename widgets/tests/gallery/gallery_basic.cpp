// The gallery of the basic widgets: every widget in every state, each state drawn alone in its
// own window, in the seven languages and both appearances, composed into one labelled sheet per
// widget, language and appearance under <build>/gallery/widgets-basic/, with an index.html.
// A state fails when it does not draw, draws a blank cell, or has a text reach past its box
// without being cut by design.

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "texts/lookup.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "ui/kit/animation.h"
#include "ui/kit/root.h"
#include "ui/test/input.h"
#include "widgets/button.h"
#include "widgets/empty_state.h"
#include "widgets/fit_label.h"
#include "widgets/icon_button.h"
#include "widgets/icon_table.h"
#include "widgets/kbd.h"
#include "widgets/tests/widget_harness.h"
#include "widgets/toast.h"
#include "widgets/tooltip.h"

namespace ui::gallery {
namespace {

using namespace std::chrono_literals;
using components::button::Button;
using components::button::ButtonSize;
using components::button::ButtonVariant;
using components::tooltip::Tip;

// Describes the states of the basic widgets as sheets of cells, then draws and checks them in a
// parameterized test. Each test takes one sheet, language and appearance, renders the cells in
// turn through one harness, and joins the shots into a PNG. A separate test writes the HTML page
// that shows those images. Pages refer to sheets by their index in sheets(), and the file names in
// both tests come from page_name(), so the order of the sheets and that function hold the parts
// together.
const l10n::WidgetTexts& widget_texts() { return l10n::texts<l10n::WidgetTexts>(); }
const l10n::UiTexts& ui_texts() { return l10n::texts<l10n::UiTexts>(); }
// Gives an owned string, which the widgets can keep and which can be joined with + as in the full
// width button.
std::string text(std::string_view t) { return std::string(t); }

// How the pointer or the keyboard leaves the subject (the element with the id "subject").
enum class Input { None, Hover, Press, KeyFocus, HoverRest };

// One state of a widget. The test runs "before", draws "view" at "size" and then applies "input",
// in that order. Several cells are filled by position, so the order of the fields matters.
struct Cell {
  std::string caption;
  Size size;
  std::function<AnyElement(ViewContext&)> view;
  Input input = Input::None;
  std::function<void(App&)> before;  // app state the view needs (a notice on screen)
};

struct Sheet {
  // Goes into the PNG's name and the test's name. It must be unique among the sheets and use only
  // letters, digits and hyphens, since the test name changes nothing but the hyphens.
  std::string widget;
  std::vector<Cell> cells;
};

// Gives each cell the theme's window background and a 12 px margin. With items_start a widget
// keeps its own size instead of being stretched. A view that draws nothing leaves this one colour,
// which has_content() reports as blank.
Div stage(ViewContext& cx) {
  const UiPalette& palette = theme_colors(cx.app());
  return kit::root().bg(palette.window_background).text_color(palette.text).p(12).items_start();
}

// Wraps a builder without arguments in a stage. The builder runs inside the view, so the widget is
// made anew when the cell is drawn. Views that need the ViewContext themselves, as for tooltips
// and notices, are written as a full Cell instead.
template <typename Make>
Cell cell(std::string caption, Size size, Make make, Input input = Input::None) {
  return {std::move(caption), size, [make](ViewContext& cx) { return stage(cx).child(make()).into_any_element(); }, input, {}};
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a variant is added. The empty string is reached only by a value outside the listed ones.
const char* variant_name(ButtonVariant v) {
  switch (v) {
    case ButtonVariant::Primary: return "Primary";
    case ButtonVariant::Secondary: return "Secondary";
    case ButtonVariant::Ghost: return "Ghost";
    case ButtonVariant::Danger: return "Danger";
  }
  return "";
}

const char* size_name(ButtonSize s) {
  switch (s) {
    case ButtonSize::Small: return "small";
    case ButtonSize::Medium: return "medium";
    case ButtonSize::Large: return "large";
  }
  return "";
}

Sheet button_sheet() {
  Sheet sheet{"button", {}};
  const std::pair<Input, const char*> states[] = {
      {Input::None, "at rest"}, {Input::Hover, "hovered"}, {Input::Press, "pressed"}, {Input::KeyFocus, "focus visible"}};
  // Each variant gives three sizes with four input states and a disabled one, 15 cells, plus the
  // icon and the cut cell: 17 per variant and 68 in the sheet.
  for (ButtonVariant variant : {ButtonVariant::Primary, ButtonVariant::Secondary, ButtonVariant::Ghost, ButtonVariant::Danger}) {
    for (ButtonSize size : {ButtonSize::Small, ButtonSize::Medium, ButtonSize::Large}) {
      auto make = [variant, size] {
        return Button("subject", text(ui_texts().ok)).with_variant(variant).with_size(size).with_on_click([](ViewContext&) {});
      };
      for (const auto& [input, state] : states) {
        sheet.cells.push_back(cell(fmt::format("{} {} {}", variant_name(variant), size_name(size), state), {200, 64}, make, input));
      }
      // Reuses the same builder and only switches the result to disabled, so the two cannot differ
      // in anything else.
      sheet.cells.push_back(cell(fmt::format("{} {} disabled", variant_name(variant), size_name(size)), {200, 64},
                                 [make] { return make().with_disabled(true); }));
    }
    sheet.cells.push_back(cell(fmt::format("{} with icon and chip", variant_name(variant)), {200, 64}, [variant] {
      return Button("subject", text(widget_texts().next)).with_variant(variant).with_icon("check").with_shortcut("cmd-enter");
    }));
    sheet.cells.push_back(cell(fmt::format("{} full width, cut", variant_name(variant)), {200, 64}, [variant] {
      // Two texts joined in a 110 px box make the label too long for the button, to show how it is
      // cut.
      return div().w(110).flex_row().child(
          Button("subject", text(widget_texts().skip_tour) + " " + text(widget_texts().close_guide)).with_variant(variant).with_full_width(true));
    }));
  }
  return sheet;
}

Sheet icon_button_sheet() {
  Sheet sheet{"icon-button", {}};
  // The two flags are copied into the returned builder, which may be called after this function
  // has returned.
  auto make = [](bool selected, bool disabled) {
    return [=] {
      return widgets::IconButton("subject", "repeat").with_selected(selected).with_disabled(disabled).with_tip(
          {text(widget_texts().more), {}, "cmd-l", {}});
    };
  };
  sheet.cells.push_back(cell("at rest", {200, 64}, make(false, false)));
  sheet.cells.push_back(cell("hovered", {200, 64}, make(false, false), Input::Hover));
  sheet.cells.push_back(cell("pressed", {200, 64}, make(false, false), Input::Press));
  sheet.cells.push_back(cell("selected", {200, 64}, make(true, false)));
  sheet.cells.push_back(cell("selected hovered", {200, 64}, make(true, false), Input::Hover));
  sheet.cells.push_back(cell("disabled", {200, 64}, make(false, true)));
  // HoverRest keeps the pointer still long enough for the tooltip, and the cell is larger than the
  // others to leave room for it.
  sheet.cells.push_back(cell("with its tooltip", {260, 150}, make(false, false), Input::HoverRest));
  return sheet;
}

Sheet kbd_sheet() {
  Sheet sheet{"kbd", {}};
  // The leading :: picks the global kbd namespace, which holds the formatter, and not
  // components::kbd, which holds the widget. The second field is the tint, left empty here.
  sheet.cells.push_back(cell("plain", {200, 50}, [] { return components::kbd::Kbd{::kbd::format_keystroke("cmd-shift-e"), {}}; }));
  sheet.cells.push_back(cell("tinted", {200, 50}, [] { return components::kbd::Kbd{::kbd::format_keystroke("alt-cmd-h"), accent_color(0)}; }));
  return sheet;
}

Sheet tooltip_sheet() {
  Sheet sheet{"tooltip", {}};
  // The texts are read here, while the sheet is built, so the language must be set before this
  // function is called.
  const std::vector<std::pair<std::string, Tip>> tips{
      {"title", {text(widget_texts().reset), {}, {}, {}}},
      {"with shortcut", {text(widget_texts().reset), {}, "cmd-shift-r", {}}},
      {"with detail", {text(widget_texts().reset), text(widget_texts().slider_hint), {}, {}}},
      {"with everything", {text(widget_texts().more), text(widget_texts().number_hint), "cmd-k", text(widget_texts().more_tools_hint)}},
  };
  for (const auto& [caption, t] : tips) {
    // Draws the tooltip directly through Tip::build, with no pointer and no delay. The lambda
    // copies the tip because the list ends with this function.
    sheet.cells.push_back({caption, {340, 150}, [t](ViewContext& cx) { return stage(cx).child(Tip::build(t, cx)).into_any_element(); },
                           Input::None, {}});
  }
  return sheet;
}

Sheet notice_sheet() {
  Sheet sheet{"notice", {}};
  struct Kind {
    std::string caption;
    Toast toast;
  };
  const std::vector<Kind> kinds{
      {"plain", {text(widget_texts().not_saved), {}, false}},
      {"error", {text(widget_texts().layer_effects_hint), {}, true}},
      {"with action", {text(widget_texts().number_hint), ToastAction{text(widget_texts().undo), [](ViewContext&) {}}, false}},
  };
  for (const Kind& kind : kinds) {
    // The view captures nothing: render_toast() finds the notice in the app's state, so "before"
    // has to put it there first. The toast is copied into that lambda because "kinds" is local.
    // The view fills the cell to give the notice an area to be placed in.
    sheet.cells.push_back({kind.caption, {640, 110},
                           [](ViewContext& cx) { return stage(cx).size_full().relative_position().child(render_toast(cx)).into_any_element(); },
                           Input::None, [toast = kind.toast](App& app) { show_toast(toast, app); }});
  }
  return sheet;
}

Sheet fit_label_sheet() {
  Sheet sheet{"fit-label", {}};
  // Read once while the sheet is built and then shared by the four cells, so they differ only in
  // room, threshold and input.
  const std::string label = text(widget_texts().number_hint);
  auto make = [label](float width, std::optional<float> hide_below) {
    return [=] {
      // A faint box shows the label's room, which a hidden text leaves empty.
      fit::FitLabel fit("subject", label, div().text_size(13).bg(rgba(0x8080803d)));
      fit.hide_below = hide_below;
      return div().w(width).h(20).flex_row().child(std::move(fit));
    };
  };
  sheet.cells.push_back(cell("fits", {460, 50}, make(430, {})));
  sheet.cells.push_back(cell("cut", {460, 50}, make(120, {})));
  sheet.cells.push_back(cell("cut, with its tooltip", {460, 120}, make(120, {}), Input::HoverRest));
  // The room of 40 px is below the threshold of 48, so the text is hidden. The faint box is then
  // what gives the shot a second colour; without it the check for blank cells would fail here.
  sheet.cells.push_back(cell("hidden", {460, 50}, make(40, 48)));
  return sheet;
}

Sheet empty_state_sheet() {
  Sheet sheet{"empty-state", {}};
  auto make = [](bool with_action) {
    return [=] {
      // Stays empty when no action is wanted, so the same builder covers both forms of the widget.
      std::optional<components::empty::EmptyAction> action;
      if (with_action) action = components::empty::EmptyAction{text(widget_texts().reset), [](ViewContext&) {}};
      return div().w(420).child(components::empty::EmptyState{
          "subject", text(widget_texts().close_guide), text(widget_texts().more_tools_hint), action, "inbox"});
    };
  };
  sheet.cells.push_back(cell("with action", {444, 260}, make(true)));
  sheet.cells.push_back(cell("without action", {444, 220}, make(false)));
  sheet.cells.push_back(cell("action focused", {444, 260}, make(true), Input::KeyFocus));
  return sheet;
}

Sheet icon_sheet() {
  Sheet sheet{"icons", {}};
  // Takes the names from the icon table, so an icon added there gets its cell without a change
  // here.
  for (const std::string_view name : icons::kNames) {
    const std::string path = "icons/" + std::string(name) + ".svg";
    // The path is captured by value, since the string ends with each turn of the loop. Each icon
    // is drawn at 16 and 32 px side by side.
    sheet.cells.push_back(cell(std::string(name), {120, 60}, [path] {
      return div().flex_row().items_center().gap(12).child(svg(path).size(16)).child(svg(path).size(32));
    }));
  }
  return sheet;
}

// Page::sheet is an index into this list, and the list is rebuilt on each call, in whatever
// language is set. The number and order of the sheets must therefore not depend on the language or
// on the app's state.
std::vector<Sheet> sheets() {
  return {icon_sheet(), button_sheet(), icon_button_sheet(), kbd_sheet(), tooltip_sheet(), notice_sheet(), fit_label_sheet(), empty_state_sheet()};
}

std::filesystem::path gallery_folder() {
  // Without the variable the gallery goes below the current directory.
  const char* binary = std::getenv("ORV_BINARY_DIR");
  return std::filesystem::path(binary ? binary : ".") / "gallery" / "widgets-basic";
}

// Must run after the cell has been rendered, because the pointer cases look up where "subject"
// lies. A view used with one of them has to give some element that id; the Tab case needs only
// something that can take focus.
void apply(Input input, test::Harness& h) {
  switch (input) {
    case Input::None: break;
    case Input::Hover: test::mouse_move(h, test::centre(h, "subject")); break;
    // Moves onto the subject before pressing, as a real pointer would, and sends no mouse-up, so
    // the shot shows the button held down.
    case Input::Press:
      test::mouse_move(h, test::centre(h, "subject"));
      test::mouse_down(h, test::centre(h, "subject"));
      break;
    case Input::KeyFocus: test::press(h, "tab"); break;
    // The 600 ms after the move are for the tooltip's delay; Hover alone does not advance the
    // time.
    case Input::HoverRest:
      test::mouse_move(h, test::centre(h, "subject"));
      h.advance(600ms);
      break;
  }
}

QImage capture(const test::Harness& h, Size size) {
  // The size is cut to whole pixels, so a cell with a fractional size would lose its last partial
  // row or column.
  QImage image(static_cast<int>(size.width), static_cast<int>(size.height), QImage::Format_ARGB32);
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const test::Pixel p = h.pixel(x, y);
      image.setPixel(x, y, qRgba(p.r, p.g, p.b, p.a));
    }
  }
  return image;
}

// Looks for a second colour and stops both loops when it finds one, so a drawn cell is usually
// settled after a few pixels, while a blank one is read in full. An image without pixels also
// counts as blank.
bool has_content(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height() && colours.size() < 2; ++y) {
    for (int x = 0; x < image.width() && colours.size() < 2; ++x) colours.insert(image.pixel(x, y));
  }
  return colours.size() >= 2;
}

// Height kept above each shot for its caption: 16 px for the text and 4 px between it and the
// image.
constexpr int kCaption = 20;
constexpr int kGap = 12;
constexpr int kSheetWidth = 1100;

// Works in two passes, because the image's height must be known before it can be created: the
// first finds a place for each shot, the second paints captions and shots there.
QImage compose(const std::vector<std::pair<std::string, QImage>>& shots, const UiPalette& palette) {
  // Rows of cells left to right, a caption above each.
  std::vector<QPoint> places;
  int x = kGap, y = kGap, row_height = 0;
  for (const auto& [caption, shot] : shots) {
    // Starts a new row when the shot and its right margin would pass the sheet's edge. Cells of
    // 200 px start at 12, 224, 436, 648 and 860; a sixth at 1072 would need 1284, so it wraps. The
    // test x > kGap keeps a shot wider than the sheet in the row it opens, instead of leaving an
    // empty row above it.
    if (x + shot.width() + kGap > kSheetWidth && x > kGap) {
      x = kGap;
      y += row_height + kGap;
      row_height = 0;
    }
    places.emplace_back(x, y);
    x += shot.width() + kGap;
    // A row is as tall as its tallest shot with caption. With shots of 64 px that is 84, so the
    // second row starts at y = 12 + 84 + 12 = 108.
    row_height = std::max(row_height, shot.height() + kCaption);
  }
  // The loop adds a row's height to y only when it wraps, so the last row is added here, with a
  // margin below it.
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
    // Uses the same index for places and shots, which the first pass filled in step. The caption
    // box is only as wide as its shot, so a caption has to be short enough for its cell.
    painter.drawText(QRect(places[i].x(), places[i].y(), shots[i].second.width(), kCaption - 4),
                     Qt::AlignLeft | Qt::AlignVCenter, QString::fromStdString(shots[i].first));
    painter.drawImage(places[i].x(), places[i].y() + kCaption, shots[i].second);
  }
  return sheet;
}

struct Page {
  // Index into sheets(), so it is only good for a list built in the same order.
  std::size_t sheet;
  l10n::Language language;
  bool dark;
};

// The one source of a page's name: the PNG, the test and the index all use it, so the links in the
// index match the saved files. It builds the whole list of sheets to read one name, which does not
// depend on the language.
std::string page_name(const Page& page) {
  return fmt::format("{}-{}-{}", sheets()[page.sheet].widget, l10n::language_code(page.language), page.dark ? "dark" : "light");
}

// Sheets form the outer loop, so the pages of one widget follow each other; the index relies on
// that for its headings. Eight sheets in seven languages and two appearances make 112 pages.
std::vector<Page> pages() {
  std::vector<Page> all;
  for (std::size_t sheet = 0; sheet < sheets().size(); ++sheet) {
    for (std::size_t language = 0; language < l10n::language_count; ++language) {
      for (bool dark : {false, true}) all.push_back({sheet, static_cast<l10n::Language>(language), dark});
    }
  }
  return all;
}

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it must stay
// in the namespace of Page.
void PrintTo(const Page& page, std::ostream* out) { *out << page_name(page); }

struct GalleryBasic : ::testing::TestWithParam<Page> {};

TEST_P(GalleryBasic, DrawsEveryStateWithinItsBox) {
  const Page page = GetParam();
  test::WidgetHarness h(page.dark);
  h.set_language(page.language);
  h.app().update([](App& app) { kit::set_reduce_motion(app, true); });  // notices at their final state
  // Comes after set_language() because some sheets, such as those for tooltips, notices and fitted
  // labels, read their texts while they are built.
  const Sheet sheet = sheets()[page.sheet];
  std::vector<std::pair<std::string, QImage>> shots;
  for (const Cell& c : sheet.cells) {
    SCOPED_TRACE(c.caption);
    // The cells of a page share one harness, so a notice shown for an earlier cell would otherwise
    // still be in the app's state. It is cleared before "before" may show the next one.
    h.app().update([](App& app) { dismiss_toast(app); });
    if (c.before) h.app().update([&](App& app) { c.before(app); });
    h.render(c.view, c.size);
    // A failure here ends the test, so the page gets no PNG. The checks below only record theirs,
    // which lets the rest of the sheet be drawn and saved for a look at the faulty cell.
    ASSERT_TRUE(h.render_idle()) << h.render_idle().message;
    apply(c.input, h);
    // Runs after the input, so texts that appear only on hover or focus, such as a tooltip's, are
    // checked too.
    EXPECT_EQ(h.texts_past_their_box(), std::vector<std::string>{});
    QImage shot = capture(h, c.size);
    EXPECT_TRUE(has_content(shot)) << "blank";
    shots.emplace_back(c.caption, std::move(shot));
  }
  const std::filesystem::path folder = gallery_folder();
  // Both tests create the folder, since either can be run alone or first.
  std::filesystem::create_directories(folder);
  const QImage composed = compose(shots, h.palette());
  EXPECT_TRUE(has_content(composed));
  ASSERT_TRUE(composed.save(QString::fromStdString((folder / (page_name(page) + ".png")).string()), "PNG"));
}

// The parameters and names are made before a test body has set a language. That does no harm,
// because only the sheets' fixed names and their count are used here.
INSTANTIATE_TEST_SUITE_P(Sheets, GalleryBasic, ::testing::ValuesIn(pages()),
                         [](const auto& info) {
                           std::string name = page_name(info.param);
                           // GoogleTest accepts only letters, digits and underscores in a
                           // parameter's name, so "icon-button" becomes "icon_button".
                           std::ranges::replace(name, '-', '_');
                           return name;
                         });

// Lists the pages from pages(), not from the images on disk, so it does not depend on the drawing
// tests having run. A page whose PNG was not written still gets its entry.
TEST(GalleryBasicIndex, ListsEverySheet) {
  const std::filesystem::path folder = gallery_folder();
  std::filesystem::create_directories(folder);
  std::ofstream index(folder / "index.html", std::ios::trunc);
  index << "<!doctype html>\n<meta charset=\"utf-8\">\n<title>Basic widgets</title>\n"
           "<style>body{font-family:sans-serif}img{max-width:100%;border:1px solid #ccc}</style>\n";
  std::string widget;
  for (const Page& page : pages()) {
    // Writes a heading when the widget's name changes from the page before. Pages of one widget
    // that were not adjacent would get the heading twice.
    if (sheets()[page.sheet].widget != widget) {
      widget = sheets()[page.sheet].widget;
      index << "<h2>" << widget << "</h2>\n";
    }
    const std::string name = page_name(page);
    index << "<h3>" << name << "</h3>\n<img src=\"" << name << ".png\" alt=\"" << name << "\">\n";
  }
  EXPECT_TRUE(index.good());
}

}  // namespace
}  // namespace ui::gallery
