// The pages of the controls: sliders, menus, overflow rows, tab strips, segmented controls,
// panel tabs and the checklist in every state, in the seven languages and both appearances, under
// <build>/gallery/widgets-controls/.

#include <chrono>

#include "texts/lookup.h"
#include "ui/input/pointer.h"
#include "ui/kit/popover.h"
#include "ui/test/input.h"
#include "widgets/checklist.h"
#include "widgets/menu.h"
#include "widgets/overflow_row.h"
#include "widgets/panel_tabs.h"
#include "widgets/segmented.h"
#include "widgets/slider.h"
#include "widgets/tab_strip.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery {
namespace {

using namespace std::chrono_literals;
using components::tooltip::Tip;

// Builds one sheet of cells for each control and registers the set for the gallery under one
// folder name. A cell joins a caption and a size with a builder that makes the control, and some
// cells add an action that drives the harness with pointer or keys. The builders capture their
// parameters by value, so they stay valid after the sheet function has returned. Labels come from
// the localized texts, in some sheets when the builder runs and in others while the sheet itself
// is put together, so the language matters at both moments.
const l10n::WidgetTexts& widget_texts() { return l10n::texts<l10n::WidgetTexts>(); }
// Copies the view into an owned string, which the controls' fields and the captured lists can
// keep.
std::string text(std::string_view t) { return std::string(t); }

// The centre is looked up when the action runs, not when the sheet is built. An element that shows
// up only after an earlier action must therefore be hovered after it, as the slider's reset is.
void hover(test::Harness& h, const char* id) { test::mouse_move(h, test::centre(h, id)); }
// Has the signature of a cell action, so the sheets pass it by name for their focus cells.
void press_tab(test::Harness& h) { test::press(h, "tab"); }

// Slider -------------------------------------------------------------------------------------

Sheet slider_sheet() {
  using namespace components::slider;
  Sheet sheet{"slider", {}};
  // Returns a builder instead of a slider: track and value are copied into the inner lambda, and
  // each call makes a new Slider from them.
  auto make = [](SliderTrack track, double value) {
    return [=] {
      Slider s("subject", text(widget_texts().width));
      s.value = value;
      s.min = -24;
      s.max = 24;
      s.default_value = 0;
      // With a step of 0.5 from -24, the value -6.5 used below lies on the grid: 17.5 / 0.5 = 35
      // steps. One decimal is enough to show such a half step.
      s.step = 0.5;
      s.decimals = 1;
      s.unit = "dB";
      s.track = track;
      s.on_change = [](double, ViewContext&) {};
      // 24 px narrower than the 304 px cell. The other sheets mostly keep the same difference
      // between a cell and its content, so change both numbers together.
      return div().w(280).child(std::move(s));
    };
  };
  const std::pair<SliderTrack, const char*> tracks[] = {
      {SliderTrack::Plain, "plain"}, {SliderTrack::BlueToAmber, "blue to amber"}, {SliderTrack::GreenToMagenta, "green to magenta"}};
  for (const auto& [track, name] : tracks) {
    // Both ends of the range, the default and one value between them, for each of the three
    // tracks: 12 cells.
    for (const auto& [value, where] : {std::pair{-24.0, "min"}, std::pair{0.0, "default"}, std::pair{24.0, "max"}, std::pair{-6.5, "between"}}) {
      sheet.cells.push_back(cell(fmt::format("{} at {}", name, where), {304, 70}, make(track, value)));
    }
  }
  // Captures nothing and asks for the centre at the moment of the press, when the harness has the
  // slider.
  auto on_track = [](test::Harness& h) { return test::centre(h, "track"); };
  // The value 6 differs from the default of 0, so there is something to reset.
  sheet.cells.push_back(cell("hovered, reset shown", {304, 70}, make(SliderTrack::Plain, 6), [](test::Harness& h) { hover(h, "track"); }));
  // Two steps in this order: the track is hovered first to bring up the reset, and only then is
  // the reset's own position looked up.
  sheet.cells.push_back(cell("reset hovered", {304, 70}, make(SliderTrack::Plain, 6), [](test::Harness& h) {
    hover(h, "track");
    hover(h, "reset");
  }));
  sheet.cells.push_back(cell("focused", {304, 70}, make(SliderTrack::Plain, 6), press_tab));
  // No mouse-up follows, so the cell is captured with the button still held.
  sheet.cells.push_back(cell("dragging", {304, 70}, make(SliderTrack::Plain, 6), [on_track](test::Harness& h) {
    test::mouse_down(h, on_track(h));
  }));
  // The click goes to the value box first so that the keys have a place to land. No key that would
  // end the entry follows, which leaves the typed text on show.
  sheet.cells.push_back(cell("typing", {304, 70}, make(SliderTrack::Plain, 6), [](test::Harness& h) {
    test::click(h, "value");
    test::press(h, "* 2");
  }));
  // The larger cell leaves room for the tooltip, and advancing the harness by 600 ms after the
  // hover gives it time to appear.
  sheet.cells.push_back(cell("value box tooltip", {420, 150}, make(SliderTrack::Plain, 6), [](test::Harness& h) {
    hover(h, "value");
    h.advance(600ms);
  }));
  return sheet;
}

// Menu ---------------------------------------------------------------------------------------

std::vector<components::menu::MenuItem> menu_items() {
  using namespace components::menu;
  // One handler that does nothing serves all seven entries, since the cells show looks and not
  // effects.
  auto none = menu_handler([](ViewContext&) {});
  // The first argument of an entry is its id. menu_sheet finds "icon" by it to hover and names
  // "long" as the label that may be cut, so renaming either here means changing it there too.
  return {MenuEntry("plain", text(widget_texts().show), none),
          MenuEntry("icon", text(widget_texts().lock), none).with_icon("lock"),
          MenuEntry("shortcut", text(widget_texts().undo), none).with_icon("undo-2").with_shortcut("cmd-z"),
          MenuSeparator{},
          MenuEntry("disabled", text(widget_texts().hide), none).with_disabled(true),
          MenuEntry("danger", text(widget_texts().dismiss), none).with_icon("x").with_danger(true),
          MenuEntry("danger-disabled", text(widget_texts().reset), none).with_danger(true).with_disabled(true),
          MenuSeparator{},
          MenuEntry("long", text(widget_texts().layer_effects_hint), none).with_shortcut("cmd-shift-e")};
}

Sheet menu_sheet() {
  Sheet sheet{"menu", {}};
  // floating_panel needs the ViewContext, while the builders given to cell() take no arguments.
  // That is why the cells of this sheet are written out in full and call stage() themselves.
  auto panel = [](ViewContext& cx) {
    return components::menu::floating_panel(div().id("panel"), cx).child(components::menu::Menu{menu_items()});
  };
  sheet.cells.push_back({"every entry kind", {420, 330}, [panel](ViewContext& cx) { return stage(cx).child(panel(cx)).into_any_element(); }, nullptr});
  sheet.cells.push_back({"entry hovered", {420, 330}, [panel](ViewContext& cx) { return stage(cx).child(panel(cx)).into_any_element(); },
                         [](test::Harness& h) { hover(h, "icon"); }});
  // The long entry shows how the menu's width cuts a label.
  for (Cell& shown : sheet.cells) shown.cut_by_design = {"long"};
  // Added after the loop above, so this cell, which has no long entry, gets no exemption from the
  // check on cut texts.
  sheet.cells.push_back({"empty", {260, 60}, [](ViewContext& cx) {
                           return stage(cx).child(components::menu::floating_panel(div().id("panel"), cx).child(components::menu::Menu{})).into_any_element();
                         }, nullptr});
  return sheet;
}

// Overflow row -------------------------------------------------------------------------------

components::overflow::OverflowRow tool_row(bool panel, bool align_start) {
  using namespace components;
  overflow::OverflowRow row("subject");
  row.gap = 4;
  row.align_start = align_start;
  // Icons and names are paired by index, and the loops below run to a literal 6. Adding a tool
  // means extending both arrays and each loop bound.
  const char* icons[] = {"scissors", "crop", "eraser", "magnet", "lasso", "flag"};
  const std::string names[] = {text(widget_texts().show), text(widget_texts().hide), text(widget_texts().lock),
                               text(widget_texts().unlock), text(widget_texts().width), text(widget_texts().height)};
  // Makes a new element on each call, so the row and the More panel can each have their own. The
  // index goes into the id to tell the tools apart.
  auto tool = [](std::size_t i, const char* icon) {
    return div().id(ElementId("tool", static_cast<std::int64_t>(i))).size(28).flex().items_center().justify_center().rounded(6)
        .child(svg(std::string("icons/") + icon + ".svg").size(16)).into_any_element();
  };
  for (std::size_t i = 0; i < 6; ++i) {
    // Each item holds the element for the row and the menu entry that stands for it when it is
    // folded. Only the entry carries the disabled state, here for index 4; the element in the row
    // is drawn like the others.
    row.items.push_back({tool(i, icons[i]), menu::MenuEntry(fmt::format("tool-entry-{}", i), names[i], menu::menu_handler([](ViewContext&) {}))
                                                .with_icon(IconId("scissors"))
                                                .with_disabled(i == 4)});
  }
  if (panel) {
    // Setting this callback is what separates the panel cells from the menu cells. It returns all
    // six tools, whichever of them still fit in the row. The capture copies the array of pointers,
    // which point to string literals, so the callback can outlive this function.
    row.more_content = [tool, icons](ViewContext&) {
      std::vector<AnyElement> all;
      for (std::size_t i = 0; i < 6; ++i) all.push_back(tool(i, icons[i]));
      return all;
    };
  }
  return row;
}

Sheet overflow_sheet() {
  Sheet sheet{"overflow-row", {}};
  // Six tools of 28 px with five gaps of 4 px need 168 + 20 = 188 px, so they fit in 276 but not
  // in 120. In 120 px at most three fit (92 px, against 124 for four), before any room for the
  // More button.
  auto make = [](float width, bool panel, bool align_start) {
    return [=] { return div().id("room").w(width).h(32).flex_row().bg(rgba(0x8080801f)).child(tool_row(panel, align_start)); };
  };
  // The id of the button begins with the row's own id, "subject", so the two must change together.
  auto open_more = [](test::Harness& h) { test::click(h, "subject-more-button"); };
  sheet.cells.push_back(cell("all fit", {300, 56}, make(276, false, false)));
  sheet.cells.push_back(cell("menu mode, folded from the start", {300, 56}, make(120, false, false)));
  sheet.cells.push_back(cell("menu mode, aligned to the start", {300, 56}, make(120, false, true)));
  sheet.cells.push_back(cell("panel mode, folded from the end", {300, 56}, make(120, true, false)));
  sheet.cells.push_back(cell("menu mode, more open", {300, 300}, make(120, false, true), open_more));
  sheet.cells.push_back(cell("panel mode, more open", {300, 160}, make(120, true, false), open_more));
  return sheet;
}

// Tab strip ----------------------------------------------------------------------------------

Sheet tab_strip_sheet() {
  using components::tabs::TabStrip;
  using components::tabs::TabStripItem;
  Sheet sheet{"tab-strip", {}};
  // The items are kept by value in the builder and copied into the strip on each call, which lets
  // the same builder run more than once.
  auto make = [](std::vector<TabStripItem> items, std::size_t selected, float width) {
    return [=] {
      TabStrip strip("subject");
      strip.tabs = items;
      strip.selected = selected;
      strip.on_change = [](std::size_t, ViewContext&) {};
      strip.on_close = [](std::size_t, ViewContext&) {};
      return div().w(width).child(std::move(strip));
    };
  };
  // The flag marks a tab with unsaved changes, here only "b". The ids become part of the element
  // ids, as in "subject-b" below.
  const std::vector<TabStripItem> three{{"a", "Interview", false}, {"b", text(widget_texts().not_saved), true}, {"c", "Outro.wav", false}};
  sheet.cells.push_back(cell("first selected", {520, 60}, make(three, 0, 496)));
  sheet.cells.push_back(cell("unsaved selected", {520, 60}, make(three, 1, 496)));
  sheet.cells.push_back(cell("unsaved hovered", {520, 60}, make(three, 0, 496), [](test::Harness& h) { hover(h, "subject-b"); }));
  sheet.cells.push_back(cell("close tooltip", {520, 150}, make(three, 1, 496), [](test::Harness& h) {
    hover(h, "subject-b");
    // Aims at the close button, 40 px to the right of the tab's centre at the same height. A
    // change to the tab's width or padding can move the button out from under this point.
    test::mouse_move(h, {test::centre(h, "subject-b").x + 40, test::centre(h, "subject-b").y});
    h.advance(600ms);
  }));
  // Index 9 is past the three tabs, so it matches none of them.
  sheet.cells.push_back(cell("none selected", {520, 60}, make(three, 9, 496)));
  sheet.cells.push_back(cell("focused", {520, 60}, make(three, 0, 496), press_tab));
  std::vector<TabStripItem> crowd;
  // The ids run from "0" to "11" and the captions from 1 to 12, so the unsaved tab at index 3
  // reads "Take 4" and the selected index 2 reads "Take 3".
  for (int i = 0; i < 12; ++i) crowd.push_back({std::to_string(i), fmt::format("Take {} {}", i + 1, text(widget_texts().width)), i == 3});
  Cell crowded = cell("crowded, clipped", {520, 60}, make(crowd, 2, 496));
  // Twelve tabs are meant to run past the 496 px strip, so the cut is declared under the strip's
  // id.
  crowded.cut_by_design = {"subject"};
  sheet.cells.push_back(std::move(crowded));
  // With no tabs, even index 0 refers to nothing; the strip has to draw without reading a selected
  // tab.
  sheet.cells.push_back(cell("empty", {520, 60}, make({}, 0, 496)));
  return sheet;
}

// Segmented control --------------------------------------------------------------------------

Sheet segmented_sheet() {
  using namespace components::segmented;
  Sheet sheet{"segmented", {}};
  auto make = [](std::vector<Segment> segments, bool compact, bool full_width, bool wrap, float width) {
    return [=] {
      SegmentedControl c("subject");
      c.segments = segments;
      // Selects the second segment in each cell, so a list passed to make needs at least two;
      // "both" has exactly two.
      c.selected = 1;
      c.compact = compact;
      c.full_width = full_width;
      c.wrap = wrap;
      c.on_change = [](std::size_t, ViewContext&) {};
      return div().w(width).flex_row().child(std::move(c));
    };
  };
  const std::vector<Segment> texts{{text(widget_texts().show), {}, {}}, {text(widget_texts().hide), {}, {}}, {text(widget_texts().lock), {}, {}}};
  // An icon segment has an empty text, so its tip carries the name. These labels are read while
  // the sheet is built, not when the cell is drawn.
  const std::vector<Segment> icons{{{}, Tip{text(widget_texts().show), {}, {}, {}}, IconId("audio-waveform")},
                                   {{}, Tip{text(widget_texts().hide), {}, {}, {}}, IconId("chart-column")},
                                   {{}, Tip{text(widget_texts().lock), {}, {}, {}}, IconId("layers")}};
  const std::vector<Segment> both{{text(widget_texts().show), {}, IconId("sun")}, {text(widget_texts().hide), {}, IconId("moon")}};
  sheet.cells.push_back(cell("texts", {360, 56}, make(texts, false, false, false, 336)));
  sheet.cells.push_back(cell("compact", {360, 56}, make(texts, true, false, false, 336)));
  sheet.cells.push_back(cell("icons with tips", {360, 56}, make(icons, false, false, false, 336)));
  sheet.cells.push_back(cell("icons and texts", {360, 56}, make(both, false, false, false, 336)));
  sheet.cells.push_back(cell("full width", {360, 56}, make(texts, false, true, false, 336)));
  // The 150 px width is less than half of the 336 used in the other cells, to push the segments
  // onto a further line.
  sheet.cells.push_back(cell("wrapping", {200, 100}, make(texts, false, false, true, 150)));
  sheet.cells.push_back(cell("hovered", {360, 56}, make(texts, false, false, false, 336), [](test::Harness& h) { hover(h, "2"); }));
  sheet.cells.push_back(cell("focused", {360, 56}, make(texts, false, false, false, 336), press_tab));
  return sheet;
}

// Panel tabs ---------------------------------------------------------------------------------

Sheet panel_tabs_sheet() {
  using components::tabs::PanelTabs;
  Sheet sheet{"panel-tabs", {}};
  auto make = [](std::size_t selected, float width) {
    return [=] {
      PanelTabs row("subject");
      // Read inside the builder, so the labels follow the language in force when the cell is
      // drawn.
      row.tabs = {text(widget_texts().show), text(widget_texts().hide), text(widget_texts().lock), text(widget_texts().unlock),
                  text(widget_texts().width), text(widget_texts().height)};
      row.selected = selected;
      row.on_change = [](std::size_t, ViewContext&) {};
      return div().w(width).child(std::move(row));
    };
  };
  sheet.cells.push_back(cell("all fit", {560, 64}, make(0, 536)));
  sheet.cells.push_back(cell("folded", {300, 64}, make(0, 276)));
  // Index 5 is the last of the six tabs, which shows a selection at the far end of a row that
  // lacks room.
  sheet.cells.push_back(cell("folded, last selected", {300, 64}, make(5, 276)));
  sheet.cells.push_back(cell("folded, More open", {460, 200}, make(0, 276), [](test::Harness& h) { test::click(h, "more"); }));
  sheet.cells.push_back(cell("focused", {560, 64}, make(2, 536), press_tab));
  return sheet;
}

// Checklist ----------------------------------------------------------------------------------

Sheet checklist_sheet() {
  using components::checklist::Checklist;
  using components::checklist::ChecklistItem;
  Sheet sheet{"checklist", {}};
  auto make = [](int done, bool hint) {
    return [=] {
      Checklist card("subject");
      card.title = text(widget_texts().close_guide);
      const std::string steps[] = {text(widget_texts().show), text(widget_texts().rename_hint), text(widget_texts().slider_hint),
                                   text(widget_texts().more_tools_hint)};
      // Marks the first "done" steps as finished: 2 ticks steps 0 and 1 and leaves 2 and 3 open, 0
      // ticks none and 4 ticks them all. The bound must match the number of steps above.
      for (int i = 0; i < 4; ++i) card.items.push_back({steps[i], i < done});
      if (hint) card.hint = text(widget_texts().number_hint);
      card.on_close = [](ViewContext&) {};
      return card;
    };
  };
  sheet.cells.push_back(cell("first step", {320, 330}, make(0, true)));
  sheet.cells.push_back(cell("middle step", {320, 330}, make(2, true)));
  sheet.cells.push_back(cell("all done", {320, 330}, make(4, true)));
  // Leaves out the hint, unlike the other cells, so this one also shows the card without it.
  sheet.cells.push_back(cell("close focused", {320, 330}, make(1, false), press_tab));
  return sheet;
}

// Builds the sheets anew on each call, so their labels follow the language of that moment.
std::vector<Sheet> sheets() {
  return {slider_sheet(), menu_sheet(), overflow_sheet(), tab_strip_sheet(), segmented_sheet(), panel_tabs_sheet(), checklist_sheet()};
}

// Initializing this constant is what runs the registration, before main; the value itself is not
// read. The function is passed instead of its result, so the sheets can be built later, once a
// language is set.
[[maybe_unused]] const bool registered = register_pages({.folder = "widgets-controls", .sheets = sheets});

}  // namespace
}  // namespace ui::gallery
