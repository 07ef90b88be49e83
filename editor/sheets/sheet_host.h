#pragma once

// What every sheet dialog of the editor shares: its width, how it opens over the editor window,
// its body and footer, the Cancel and OK buttons, the change a control makes to one field, and
// the confirm routine that closes the sheet before the editor does the work.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "editor/sheets/sheet_requests.h"
#include "ui/app.h"
#include "ui/element.h"
#include "ui/kit/layers.h"
#include "ui/view_context.h"
#include "widgets/button.h"
#include "widgets/segmented.h"

namespace sound_app::editor::sheets {

enum class SheetKind : std::uint8_t {
  Batch, Effect, Export, Convert, NewFile, ClipTime, Generate, NewSession, Info, Name
};

// Logical pixels, in the order of the kinds.
inline constexpr std::array<float, 10> kSheetWidths = {600, 460, 560, 480, 460, 420, 460, 460, 480, 400};

constexpr float sheet_width(SheetKind kind) { return kSheetWidths[static_cast<std::size_t>(kind)]; }

// Where the next sheet goes on the window's stack: the number of sheets open now. A sheet keeps
// its place so that its OK acts only while it is the top sheet.
std::size_t next_sheet_place(ui::Window& window);

// Puts the sheet on top of the window's stack, whatever is open already.
template <ui::EntityView V>
void show_sheet(ui::Window& window, ui::Entity<V> sheet, SheetKind kind) {
  ui::kit::push_sheet(window, std::move(sheet), sheet_width(kind));
}

// The column of a sheet's labels and controls, 12 px between them; its children keep their own
// heights however little room the window leaves.
ui::Div sheet_controls();
// The top of a sheet, "sheet-header": the title, then what the sheet adds (as a rule its
// description).
ui::Div sheet_header(std::string_view title);
// The whole sheet, "sheet-body", in the theme's text colour: the header at the top and the footer
// at the bottom stay in view, and the controls between them scroll ("sheet-scroll") when the
// sheet is taller than the window. The three, and the parts of the header, stand as far apart as
// the controls do.
ui::AnyElement sheet_body(ui::Div header, ui::Div controls, ui::Div footer, ui::ViewContext& cx);
ui::AnyElement sheet_description(std::string_view text, ui::ViewContext& cx);
ui::AnyElement sheet_label(std::string_view text, ui::ViewContext& cx);

// A segment that shows only a text.
ui::components::segmented::Segment text_segment(std::string_view text);

// "Mono" and "Stereo" across the body, each segment as wide as its text; `on_change` gets 0 for
// mono and 1 for stereo.
ui::components::segmented::SegmentedControl channel_control(ui::ElementId id, bool stereo, ui::IndexFn on_change);

// "Cancel": closes the top sheet of the window it is clicked in.
ui::components::button::Button sheet_cancel_button();
// The sheet's own OK: runs `confirm` while the sheet at `place` is the window's top sheet, so a
// click that reaches a sheet already closed does nothing.
ui::components::button::Button sheet_ok_button(std::string_view label, std::size_t place,
                                               ui::ActivateFn confirm);
// The footer: the buttons in order, packed to the right, 8 px apart, 8 px below the controls.
ui::Div sheet_layout(std::vector<ui::AnyElement> buttons);
// The usual footer: Cancel, then OK.
ui::Div sheet_footer(ui::components::button::Button ok);

// A control's change handler (any of value then context): writes one field through
// set(state, value), or set(state, value, app) for a change that reaches further, and redraws
// the sheet; a closed sheet takes nothing and nobody hears of it.
template <typename S, typename Set>
auto change_field(ui::WeakEntity<S> sheet, Set set) {
  return [sheet = std::move(sheet), set = std::move(set)](const auto& value, auto& cx) {
    (void)sheet.update(cx.app(), [&](S& state, ui::Context<S>& self) {
      if constexpr (std::is_invocable_v<const Set&, S&, decltype(value), ui::App&>) {
        set(state, value, cx.app());
      } else {
        set(state, value);
      }
      self.notify();
    });
  };
}

// The OK's action on the sheet as it stands when the click comes, not as it was last drawn: a
// change and the click can both arrive before the next frame. confirm(sheet, click) gets a copy,
// as closing the sheet may drop it; a sheet that is gone does nothing.
template <typename S, typename Confirm>
ui::ActivateFn confirm_current(ui::WeakEntity<S> sheet, Confirm confirm) {
  return [sheet = std::move(sheet), confirm = std::move(confirm)](ui::ViewContext& click) {
    const auto entity = sheet.upgrade();
    if (!entity) return;
    const S current = entity->read(click.app());
    confirm(current, click);
  };
}

// Closes the top sheet now and, once the current update has ended, runs
// finish(starter, window, app) inside an update of the window, when the window and the editor
// behind `editor` are both still there; otherwise nothing runs and nothing is said.
template <typename Finish>
void close_and_finish(ui::Window& window, ui::App& app, std::weak_ptr<SheetStarter> editor, Finish finish) {
  ui::kit::close_top_sheet(window);
  const ui::WindowHandle handle{window.id()};
  app.defer([handle, editor = std::move(editor), finish = std::move(finish)](ui::App& later) mutable {
    (void)later.update_window(handle, [&](ui::Window& w, ui::App& a) {
      if (const std::shared_ptr<SheetStarter> starter = editor.lock()) finish(*starter, w, a);
    });
  });
}

}  // namespace sound_app::editor::sheets
