#pragma once

// What the sheet galleries share: a text field holding a text, and a cell that opens one sheet
// over the empty 1440 × 900 window.

#include <string>
#include <utility>

#include "editor/sheets/sheet_host.h"
#include "ui/kit/text_input.h"
#include "widgets/testing/gallery.h"

namespace ui::gallery::sheet_cells {

inline constexpr Size kWindow{1440, 900};

inline Entity<kit::TextInputState> text_field(test::Harness& h, std::string text) {
  auto state = h.app().new_entity<kit::TextInputState>(FocusHandle::make(true));
  (void)h.app().update_window({h.window().id()}, [&](Window& w, App& a) {
    ViewContext cx(w, a);
    state.update(a, [&](kit::TextInputState& s, auto&) { s.set_text(std::move(text), cx); });
  });
  return state;
}

// The window empty behind the sheet that `make(harness)` makes and opens.
template <typename Make>
Cell sheet_cell(std::string caption, sound_app::editor::sheets::SheetKind kind, Make make) {
  return {std::move(caption), kWindow, [](ViewContext& cx) { return stage(cx).size_full().into_any_element(); },
          [kind, make](test::Harness& h) {
            auto sheet = make(h);
            (void)h.app().update_window({h.window().id()}, [&](Window& w, App& a) {
              sound_app::editor::sheets::show_sheet(w, a.new_entity<decltype(sheet)>(std::move(sheet)), kind);
            });
            h.run_until_idle();
          }};
}

}  // namespace ui::gallery::sheet_cells
