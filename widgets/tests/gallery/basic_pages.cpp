// The pages of the basic widgets: every widget in every state, in the seven languages and both
// appearances, under <build>/gallery/widgets-basic/.

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "texts/lookup.h"
#include "ui/keymap/keystroke_glyphs.h"
#include "ui/kit/animation.h"
#include "ui/test/input.h"
#include "widgets/button.h"
#include "widgets/empty_state.h"
#include "widgets/fit_label.h"
#include "widgets/icon_button.h"
#include "widgets/icon_table.h"
#include "widgets/kbd.h"
#include "widgets/testing/gallery.h"
#include "widgets/toast.h"
#include "widgets/tooltip.h"

namespace ui::gallery {
namespace {

using namespace std::chrono_literals;
using components::button::Button;
using components::button::ButtonSize;
using components::button::ButtonVariant;
using components::tooltip::Tip;

const l10n::WidgetTexts& widget_texts() { return l10n::texts<l10n::WidgetTexts>(); }
const l10n::UiTexts& ui_texts() { return l10n::texts<l10n::UiTexts>(); }
// Copies the view into a string that a closure can own and that can be joined with +, as the full
// width button does with two texts.
std::string text(std::string_view t) { return std::string(t); }

// How the pointer or the keyboard leaves the subject (the element with the id "subject").
enum class Input { None, Hover, Press, KeyFocus, HoverRest };

// Runs on a cell's harness to bring the subject into the wanted state. Press sends no mouse up, so
// the button stays held down. KeyFocus presses Tab once and names no element, so the part to be
// focused must be the first in the cell that takes focus. HoverRest keeps the pointer still for
// 600 ms, which is long enough for a tooltip to open.
void apply(Input input, test::Harness& h) {
  switch (input) {
    case Input::None: break;
    case Input::Hover: test::mouse_move(h, test::centre(h, "subject")); break;
    case Input::Press:
      test::mouse_move(h, test::centre(h, "subject"));
      test::mouse_down(h, test::centre(h, "subject"));
      break;
    case Input::KeyFocus: test::press(h, "tab"); break;
    case Input::HoverRest:
      test::mouse_move(h, test::centre(h, "subject"));
      h.advance(600ms);
      break;
  }
}


// Adds the input step to the gallery's own cell(). The qualified call inside is needed, because a
// plain cell() would find this template first. `make` takes no arguments and returns the widget;
// with the default input the cell stays at rest.
template <typename Make>
Cell cell(std::string caption, Size size, Make make, Input input = Input::None) {
  return ui::gallery::cell(std::move(caption), size, make,
                           [input](test::Harness& h) { apply(input, h); });
}

// The switch has no default, so a compiler that checks enum switches can point out a variant
// without a name. The empty string is left for values outside the enum.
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

// Each variant gives 17 cells: three sizes with four input states and a disabled one make 15, then
// one with icon and chip and one at full width. The four variants make 68.
Sheet button_sheet() {
  Sheet sheet{"button", {}};
  const std::pair<Input, const char*> states[] = {
      {Input::None, "at rest"}, {Input::Hover, "hovered"}, {Input::Press, "pressed"}, {Input::KeyFocus, "focus visible"}};
  for (ButtonVariant variant : {ButtonVariant::Primary, ButtonVariant::Secondary, ButtonVariant::Ghost, ButtonVariant::Danger}) {
    for (ButtonSize size : {ButtonSize::Small, ButtonSize::Medium, ButtonSize::Large}) {
      // Captures by value, since the cells keep the closure after the loop variables are gone.
      auto make = [variant, size] {
        return Button("subject", text(ui_texts().ok)).with_variant(variant).with_size(size).with_on_click([](ViewContext&) {});
      };
      for (const auto& [input, state] : states) {
        sheet.cells.push_back(cell(fmt::format("{} {} {}", variant_name(variant), size_name(size), state), {200, 64}, make, input));
      }
      // Reuses `make` and changes only the disabled flag, so the cell compares directly with the
      // enabled ones of the same variant and size.
      sheet.cells.push_back(cell(fmt::format("{} {} disabled", variant_name(variant), size_name(size)), {200, 64},
                                 [make] { return make().with_disabled(true); }));
    }
    sheet.cells.push_back(cell(fmt::format("{} with icon and chip", variant_name(variant)), {200, 64}, [variant] {
      return Button("subject", text(widget_texts().next)).with_variant(variant).with_icon("check").with_shortcut("cmd-enter");
    }));
    sheet.cells.push_back(cell(fmt::format("{} full width, cut", variant_name(variant)), {200, 64}, [variant] {
      // Two joined texts in a row of 110 px leave the full width button too little room for its
      // label, which is what forces the cut.
      return div().w(110).flex_row().child(
          Button("subject", text(widget_texts().skip_tour) + " " + text(widget_texts().close_guide)).with_variant(variant).with_full_width(true));
    }));
  }
  return sheet;
}

Sheet icon_button_sheet() {
  Sheet sheet{"icon-button", {}};
  // Two steps: the outer call fixes the flags, and the closure it returns builds a new button from
  // its copies of them.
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
  // The cell is larger than the others to leave room for the tooltip, which opens outside the
  // button.
  sheet.cells.push_back(cell("with its tooltip", {260, 150}, make(false, false), Input::HoverRest));
  return sheet;
}

Sheet kbd_sheet() {
  Sheet sheet{"kbd", {}};
  // The leading :: reaches the global kbd namespace with the keystroke formatter, as opposed to
  // components::kbd with the widget. The empty second field means no tint.
  sheet.cells.push_back(cell("plain", {200, 50}, [] { return components::kbd::Kbd{::kbd::format_keystroke("cmd-shift-e"), {}}; }));
  sheet.cells.push_back(cell("tinted", {200, 50}, [] { return components::kbd::Kbd{::kbd::format_keystroke("alt-cmd-h"), accent_color(0)}; }));
  return sheet;
}

Sheet tooltip_sheet() {
  Sheet sheet{"tooltip", {}};
  // The fields are the title, the detail, the shortcut and one further text; empty braces leave a
  // field out.
  const std::vector<std::pair<std::string, Tip>> tips{
      {"title", {text(widget_texts().reset), {}, {}, {}}},
      {"with shortcut", {text(widget_texts().reset), {}, "cmd-shift-r", {}}},
      {"with detail", {text(widget_texts().reset), text(widget_texts().slider_hint), {}, {}}},
      {"with everything", {text(widget_texts().more), text(widget_texts().number_hint), "cmd-k", text(widget_texts().more_tools_hint)}},
  };
  for (const auto& [caption, t] : tips) {
    // The cell is written out as an aggregate because Tip::build needs the ViewContext, which a
    // `make` passed to cell() does not receive. The tooltip is built directly instead of by
    // hovering, so there is no input step and the last member is null.
    sheet.cells.push_back(
        {caption, {340, 150}, [t](ViewContext& cx) { return stage(cx).child(Tip::build(t, cx)).into_any_element(); }, nullptr});
  }
  return sheet;
}

Sheet notice_sheet() {
  Sheet sheet{"notice", {}};
  struct Kind {
    std::string caption;
    Toast toast;
  };
  // The second field is the optional action and the third marks an error.
  const std::vector<Kind> kinds{
      {"plain", {text(widget_texts().not_saved), {}, false}},
      {"error", {text(widget_texts().layer_effects_hint), {}, true}},
      {"with action", {text(widget_texts().number_hint), ToastAction{text(widget_texts().undo), [](ViewContext&) {}}, false}},
  };
  for (const Kind& kind : kinds) {
    // The render closure captures nothing: render_toast() finds the notice through the context,
    // after the input step has put it into the app with show_toast(). Running until idle then
    // draws it. The toast is captured by copy, because `kinds` is gone once the sheet is returned.
    sheet.cells.push_back({kind.caption, {640, 110},
                           [](ViewContext& cx) { return stage(cx).size_full().relative_position().child(render_toast(cx)).into_any_element(); },
                           [toast = kind.toast](test::Harness& h) {
                             h.app().update([&](App& app) { show_toast(toast, app); });
                             h.run_until_idle();
                           }});
  }
  return sheet;
}

Sheet fit_label_sheet() {
  Sheet sheet{"fit-label", {}};
  const std::string label = text(widget_texts().number_hint);
  // Width and threshold are the only differences between the cells; the text is the same in each.
  auto make = [label](float width, std::optional<float> hide_below) {
    return [=] {
      // A faint box shows the label's room, which a hidden text leaves empty.
      fit::FitLabel fit("subject", label, div().text_size(13).bg(rgba(0x8080803d)));
      fit.hide_below = hide_below;
      return div().w(width).h(20).flex_row().child(std::move(fit));
    };
  };
  sheet.cells.push_back(cell("fits", {460, 50}, make(430, {})));
  // Taken by value, since the elements of an initializer list are const and each cell is still to
  // be changed and moved.
  for (Cell cut : {cell("cut", {460, 50}, make(120, {})), cell("cut, with its tooltip", {460, 120}, make(120, {}), Input::HoverRest)}) {
    // Names the element whose text is cut on purpose in this cell.
    cut.cut_by_design = {"subject"};
    sheet.cells.push_back(std::move(cut));
  }
  // At 40 px the label is below its threshold of 48, so a text that does not fit is hidden instead
  // of cut.
  sheet.cells.push_back(cell("hidden", {460, 50}, make(40, 48)));
  return sheet;
}

Sheet empty_state_sheet() {
  Sheet sheet{"empty-state", {}};
  auto make = [](bool with_action) {
    return [=] {
      // Stays empty without an action, which is how an EmptyState is told to leave the button out.
      std::optional<components::empty::EmptyAction> action;
      if (with_action) action = components::empty::EmptyAction{text(widget_texts().reset), [](ViewContext&) {}};
      return div().w(420).child(components::empty::EmptyState{
          "subject", text(widget_texts().close_guide), text(widget_texts().more_tools_hint), action, "inbox"});
    };
  };
  sheet.cells.push_back(cell("with action", {444, 260}, make(true)));
  sheet.cells.push_back(cell("without action", {444, 220}, make(false)));
  // The single Tab lands on the action button, the part of an empty state that takes focus.
  sheet.cells.push_back(cell("action focused", {444, 260}, make(true), Input::KeyFocus));
  return sheet;
}

Sheet icon_sheet() {
  Sheet sheet{"icons", {}};
  // Driven by the table of names, so a new icon gets its cell without a change here. Each is drawn
  // at 16 and 32 px.
  for (const std::string_view name : icons::kNames) {
    const std::string path = "icons/" + std::string(name) + ".svg";
    sheet.cells.push_back(cell(std::string(name), {120, 60}, [path] {
      return div().flex_row().items_center().gap(12).child(svg(path).size(16)).child(svg(path).size(32));
    }));
  }
  return sheet;
}

// A new sheet function has to be added to this list to appear in the gallery.
std::vector<Sheet> sheets() {
  return {icon_sheet(), button_sheet(), icon_button_sheet(), kbd_sheet(), tooltip_sheet(), notice_sheet(), fit_label_sheet(), empty_state_sheet()};
}

// The initializer is there for its side effect: it registers the pages during static
// initialisation, and nothing reads the bool. `sheets` is passed as a function, so building the
// cells and looking up their texts is left to the gallery.
[[maybe_unused]] const bool registered = register_pages({.folder = "widgets-basic",
                                                         .sheets = sheets,
                                                         .before_each = [](test::WidgetHarness& h) {
                                                           h.app().update([](App& app) {
                                                             kit::set_reduce_motion(app, true);  // notices at their final state
                                                             // The notice lives in the app and not in a cell, so
                                                             // one left by an earlier cell is removed before the
                                                             // next.
                                                             dismiss_toast(app);
                                                           });
                                                         }});

}  // namespace
}  // namespace ui::gallery
