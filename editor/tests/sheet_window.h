#pragma once

// A 1440 × 900 window with one focused text field, sheets opened over it as the editor opens
// them (on a recording starter), and clicks on the top sheet's elements.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "editor/sheets/sheet_host.h"
#include "editor/tests/recording_starter.h"
#include "texts/language.h"
#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "ui/kit/layers.h"
#include "ui/kit/text_input.h"
#include "ui/test/input.h"
#include "widgets/testing/widget_harness.h"

namespace sound_app::editor::sheets::testing {

// The checked segment of a segmented control in the window's latest frame; none when none is.
inline std::optional<std::size_t> checked_segment(const ui::Window& window, std::string_view control) {
  const std::string inside = "/" + std::string(control) + "/";
  for (const ui::FrameNode& node : window.frame()->nodes()) {
    const std::size_t at = node.path.rfind(inside);
    if (at == std::string::npos || node.path.find('/', at + inside.size()) != std::string::npos) continue;
    const auto& input = node.element->interactivity;
    if (input && input->accessibility && input->accessibility->checked.value_or(false)) return std::stoul(node.id);
  }
  return std::nullopt;
}

inline ui::Point centre_of(const ui::Bounds& b) {
  return {b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
}

// Clicks the last element of that id: the top sheet's where every sheet has one.
inline void click_last(ui::test::Harness& h, std::string_view id) {
  const std::vector<const ui::FrameNode*> all = h.find_all(id);
  ASSERT_FALSE(all.empty()) << id;
  const ui::Point at = centre_of(all.back()->bounds);
  ui::test::mouse_down(h, at);
  ui::test::mouse_up(h, at);
  h.run_until_idle();
}

class SheetWindow {
 public:
  explicit SheetWindow(bool dark = false) : h(dark) {
    l10n::ui_language.store(0);
    field = h.app().new_entity<ui::kit::TextInputState>(ui::FocusHandle::make(true));
    window = &h.render(
        [this](ui::ViewContext& cx) {
          ui::AnyElement input = ui::kit::text_input("field", field, cx).into_any_element();
          return ui::div().size_full().child(std::move(input)).into_any_element();
        },
        {1440, 900});
    in_window([&](ui::Window& w, ui::App& a) { ui::focus(w, field.read(a).focus()); });
  }

  template <typename F>
  void in_window(F&& fn) {
    (void)h.app().update_window({window->id()}, std::forward<F>(fn));
    h.run_until_idle();
  }
  // Opens the sheet on top, as its opener does, with the recording starter as its editor.
  template <typename Sheet>
  ui::Entity<Sheet> open(Sheet sheet, SheetKind kind) {
    ui::Entity<Sheet> opened;
    in_window([&](ui::Window& w, ui::App& a) {
      sheet.editor = starter;
      sheet.place = next_sheet_place(w);
      opened = a.new_entity<Sheet>(std::move(sheet));
      show_sheet(w, opened, kind);
    });
    return opened;
  }
  // A text field's state holding `text`.
  ui::Entity<ui::kit::TextInputState> text_field(std::string text) {
    auto state = h.app().new_entity<ui::kit::TextInputState>(ui::FocusHandle::make(true));
    in_window([&](ui::Window& w, ui::App& a) {
      ui::ViewContext cx(w, a);
      state.update(a, [&](ui::kit::TextInputState& s, auto&) { s.set_text(std::move(text), cx); });
    });
    return state;
  }

  void click_at(ui::Point at) {
    ui::test::mouse_down(h, at);
    ui::test::mouse_up(h, at);
    h.run_until_idle();
  }
  void click_top(std::string_view id) { click_last(h, id); }
  // Clicks the points in turn within one turn of the loop, before the window draws again, as a
  // burst of input reaches a busy program.
  void click_in_one_turn(const std::vector<ui::Point>& points) {
    for (const ui::Point at : points) {
      h.app().update([&](ui::App& a) { ui::dispatch_mouse_down(*window, a, {ui::MouseButton::Left, at, {}, 1}); });
      h.app().update([&](ui::App& a) { ui::dispatch_mouse_up(*window, a, {ui::MouseButton::Left, at, {}, 1}); });
    }
    h.run_until_idle();
  }
  // The centre of the top sheet's element of that id; the origin when there is none.
  ui::Point top_centre(std::string_view id) {
    const std::vector<const ui::FrameNode*> all = h.find_all(id);
    if (all.empty()) ADD_FAILURE() << "no element " << id;
    return all.empty() ? ui::Point{} : centre_of(all.back()->bounds);
  }
  // The segment `index` of the segmented control `control`.
  void click_segment(std::string_view control, std::size_t index) { click_at(segment_centre(control, index)); }
  // The centre of the segment `index` of the segmented control `control`; the origin when there
  // is none.
  ui::Point segment_centre(std::string_view control, std::size_t index) {
    const std::string tail = "/" + std::string(control) + "/" + std::to_string(index);
    for (const ui::FrameNode& node : window->frame()->nodes()) {
      if (node.path.ends_with(tail)) return centre_of(node.bounds);
    }
    ADD_FAILURE() << "no segment " << tail;
    return {};
  }
  std::optional<std::size_t> selected_segment(std::string_view control) { return checked_segment(*window, control); }
  bool field_focused() { return ui::is_focused(*window, field.read(h.app()).focus()); }
  std::size_t open_sheets() { return ui::kit::open_sheet_count(*window); }

  ui::test::WidgetHarness h;
  ui::Entity<ui::kit::TextInputState> field;
  ui::Window* window = nullptr;
  std::shared_ptr<RecordingStarter> starter = std::make_shared<RecordingStarter>();

};

}  // namespace sound_app::editor::sheets::testing
