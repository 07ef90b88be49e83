// Title bars: the editor's arrangement, the settings form, full screen, transparent over a
// backdrop, folded in a narrow window, and the window buttons of a frameless window.

#include <chrono>
#include <string>

#include "texts/lookup.h"
#include "ui/kit/theme.h"
#include "ui/test/input.h"
#include "widgets/button.h"
#include "widgets/chrome/doc_title.h"
#include "widgets/chrome/title_bar.h"
#include "widgets/icon_button.h"
#include "widgets/segmented.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using namespace std::chrono_literals;
using chrome::TitleBar;
using components::overflow::OverflowItem;

// Looked up on every call and not stored, so the labels follow the language of the page being
// drawn.
const l10n::EditorTexts& editor_texts() { return l10n::texts<l10n::EditorTexts>(); }
std::string text(std::string_view t) { return std::string(t); }

// Without the ban on shrinking, a crowded row could squeeze the 1 px line away.
AnyElement separator(ViewContext& cx) {
  return div().w(1).h(18).mx(6).flex_shrink_0().bg(theme_colors(cx).border).into_any_element();
}

// Pairs a control with the menu entry that stands for it once the bar folds. The handler is empty
// because no cell chooses an entry.
OverflowItem foldable(AnyElement element, const char* id, std::string label) {
  return {std::move(element), components::menu::MenuEntry(id, std::move(label), components::menu::menu_handler([](ViewContext&) {}))};
}

// The editor window's bar, as the editor fills it; `short_leading` keeps the home, undo and
// redo buttons only.
TitleBar editor_bar(ViewContext& cx, bool transparent, bool short_leading = false) {
  TitleBar bar;
  bar.leading.push_back(widgets::IconButton("home", "house").with_label(text(editor_texts().home)).into_any_element());
  // The title and the separator after it go together, so the short form does not start with a
  // stray line.
  if (!short_leading) {
    // The hue is a fraction of a full turn: 145.6 / 360 is about 0.404.
    bar.leading.push_back(chrome::DocTitle{"Interview.wav", text(editor_texts().status_edited), hsla(145.6f / 360, 0.658f, 0.390f, 1),
                                           "audio-waveform"}
                              .into_any_element());
    bar.leading.push_back(separator(cx));
  }
  bar.leading.push_back(widgets::IconButton("undo", "undo-2").with_label(text(editor_texts().undo)).into_any_element());
  bar.leading.push_back(widgets::IconButton("redo", "redo-2").with_label(text(editor_texts().redo)).into_any_element());
  components::segmented::SegmentedControl workspace("workspace");
  workspace.segments = {{text(editor_texts().menu_edit), {}, {}}, {text(editor_texts().menu_multitrack), {}, {}}};
  workspace.compact = true;
  // Does nothing, so the control keeps the state it was built with whatever is pressed.
  workspace.on_change = [](std::size_t, ViewContext&) {};
  bar.centre = std::move(workspace).into_any_element();
  // The button and its menu entry take the same text, so the control reads the same in the bar and
  // when folded.
  bar.trailing.push_back(foldable(widgets::IconButton("ai", "bot").with_label(text(l10n::texts<l10n::AiConnectTexts>().ai_connect)).into_any_element(),
                                  "ai", text(l10n::texts<l10n::AiConnectTexts>().ai_connect)));
  bar.trailing.push_back(foldable(widgets::IconButton("mode-switch", "sliders-horizontal").with_label(text(editor_texts().advanced_mode_switch)).into_any_element(),
                                  "mode-switch", text(editor_texts().advanced_mode_switch)));
  bar.trailing.push_back(foldable(widgets::IconButton("help", "circle-question-mark").with_label(text(editor_texts().help)).into_any_element(),
                                  "help", text(editor_texts().help)));
  // The export button has no menu entry, so unlike the three items before it there is nothing for
  // it to fold into.
  bar.trailing.push_back({components::button::Button("export", text(editor_texts().export_title))
                              .with_icon("download")
                              .with_on_click([](ViewContext&) {})
                              .into_any_element(),
                          std::nullopt});
  bar.compact_menu = true;
  bar.keep_centre = true;
  // A transparent bar only shows as such over a backdrop, which the gradient cell of the sheet
  // supplies.
  bar.transparent = transparent;
  return bar;
}

// Fills the centre alone; the leading and trailing groups stay empty.
TitleBar settings_bar(ViewContext& cx) {
  TitleBar bar;
  bar.centre = div()
                   .text_size(13)
                   .font_weight(600)
                   .text_color(kit::theme_color(cx.app(), kit::ThemeColor::Foreground))
                   .child(text(l10n::texts<l10n::ShellTexts>().settings_title))
                   .into_any_element();
  return bar;
}

// The bar is built when the view runs and not when the sheet is made, so it picks up the theme and
// language of that moment.
std::function<AnyElement(ViewContext&)> editor(bool transparent = false) {
  return [transparent](ViewContext& cx) { return editor_bar(cx, transparent).into_any_element(); };
}

// Acts again in a window of the system's look: frameless, with the bar's own window buttons.
std::function<void(test::Harness&)> frameless(Size size, std::function<AnyElement(ViewContext&)> bar,
                                              std::function<void(test::Harness&)> then = nullptr) {
  // The cell is first drawn in the ordinary way, then this act draws the bar again in a window
  // with other options, before draw_page takes the shot. Everything is captured by value because
  // the act runs long after this function has returned. The size must equal the cell's own, since
  // the shot is cut to the cell's size.
  return [=](test::Harness& h) {
    WindowOptions options = test::sized_options(size);
    options.transparent_title_bar = true;
    // Only the view of this cell is used, for the same body and background as the ordinary cells,
    // so its caption can stay empty.
    const Cell again = window_cell("", size, bar);
    h.render_in(again.view, options);
    // Runs after the second window is drawn, so that it can find the window buttons, which the
    // first drawing need not have.
    if (then) then(h);
  };
}

// The refresh and the run to idle follow the switch so that the bar is laid out anew for full
// screen before the shot is taken.
void enter_full_screen(test::Harness& h) {
  h.host().set_fullscreen(true);
  h.app().refresh_windows();
  h.run_until_idle();
}

Sheet title_bar_sheet() {
  Sheet sheet{"title-bar", {}};
  const Size wide{1000, 90};
  sheet.cells.push_back(window_cell("editor layout", wide, editor()));
  sheet.cells.push_back(window_cell("settings", {720, 90}, [](ViewContext& cx) { return settings_bar(cx).into_any_element(); }));
  sheet.cells.push_back(window_cell("full screen", wide, editor(), enter_full_screen));
  // Built by hand because window_cell paints a plain window background, and a transparent bar over
  // that would look like an ordinary one.
  sheet.cells.push_back({"transparent over a backdrop", wide,
                         [](ViewContext& cx) {
                           const UiPalette& palette = theme_colors(cx);
                           return kit::root()
                               .size_full()
                               .flex_col()
                               .bg_gradient({90, {palette.primary_subtle, 0}, {palette.info_subtle, 1}})
                               .text_color(palette.text)
                               .child(editor_bar(cx, true).into_any_element())
                               .into_any_element();
                         },
                         nullptr});
  // The flags are transparent off and short leading on: without the document title, the narrow 580
  // px are left to the centre and the trailing items that should fold.
  sheet.cells.push_back(window_cell("trailing folded in a narrow window", {580, 90}, [](ViewContext& cx) {
    return editor_bar(cx, false, true).into_any_element();
  }));
  sheet.cells.push_back(window_cell("frameless, window buttons", wide, editor(), frameless(wide, editor())));
  // The size is written twice, for the cell and for the frameless window, and both have to change
  // together.
  sheet.cells.push_back(window_cell("window buttons hovered", {1000, 130}, editor(), frameless({1000, 130}, editor(), [](test::Harness& h) {
                                      test::mouse_move(h, test::centre(h, "window-zoom"));
                                      // Lets time pass after the move, so that what the hover
                                      // starts has up to 600 ms to appear before the shot.
                                      h.advance(600ms);
                                    })));
  sheet.cells.push_back(window_cell("frameless settings", {720, 90}, [](ViewContext& cx) { return settings_bar(cx).into_any_element(); },
                                    frameless({720, 90}, [](ViewContext& cx) { return settings_bar(cx).into_any_element(); })));
  return sheet;
}

// Rank 10 puts these pages ahead of the other chrome groups, which use 20 to 50.
[[maybe_unused]] const bool registered = register_pages({.folder = "chrome", .rank = 10, .sheets = [] { return std::vector<Sheet>{title_bar_sheet()}; }});

}  // namespace
}  // namespace ui::gallery
