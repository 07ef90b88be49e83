/*
 * Lays out the window's title band and tells presses on its empty parts from presses on the
 * controls in it. Four listeners share a small press state: a press arms a start point, a move far
 * enough from it hands the window to the system's move, a release disarms it, and a double click
 * asks for the system's title bar action. Each listener first checks that the pointer is over the
 * band itself, which the occluding leading and trailing rows prevent. The state lives in the
 * view's keyed storage, and the listeners hold only weak references to it.
 */
#include "widgets/chrome/title_bar.h"

#include <cmath>
#include <utility>

#include "ui/input/pointer.h"
#include "ui/kit/theme.h"
#include "ui/window.h"
#include "widgets/chrome/menu_strip.h"
#include "widgets/chrome/window_buttons.h"
#include "widgets/consuming_component.h"

namespace ui::chrome {
namespace {

using Armed = std::optional<Point>;

// The press state the band's listeners share; they do nothing once the window dropped it.
struct PressState {
  // The point of a press that may still become a window move; empty when none is pending.
  WeakEntity<Armed> armed;
  // Whether the last left press on the band was unclaimed. It outlasts the release, because the
  // click handler reads it afterwards.
  WeakEntity<bool> empty_press;

  void set(App& app, Armed point, bool empty) const {
    set_armed(app, point);
    if (auto flag = empty_press.upgrade()) flag->update(app, [empty](bool& value, Context<bool>&) { value = empty; });
  }
  void set_armed(App& app, Armed point) const {
    if (auto state = armed.upgrade()) state->update(app, [point](Armed& value, Context<Armed>&) { value = point; });
  }
  Armed armed_at(App& app) const {
    auto state = armed.upgrade();
    return state ? state->read(app) : Armed{};
  }
  bool was_empty_press(App& app) const {
    auto flag = empty_press.upgrade();
    return flag && flag->read(app);
  }
};

bool over_band(EventContext& cx, Point position) {
  const FrameNode* band = cx.node();
  return band && over_own_area(cx.window(), band->path, position);
}

// Acts in the bubble phase, after elements inside the band have had their turn. A press whose
// default one of them prevented is theirs, and both values are reset so that an earlier press
// cannot leave the band armed.
void on_press(const PressState& state, const MouseDownEvent& event, EventContext& cx) {
  if (event.button != MouseButton::Left || cx.phase() != DispatchPhase::Bubble || !over_band(cx, event.position)) return;
  if (cx.default_prevented()) {
    state.set(cx.app(), std::nullopt, false);
  } else {
    state.set(cx.app(), event.position, true);
  }
}

void on_move(const PressState& state, const MouseMoveEvent& event, EventContext& cx) {
  if (cx.phase() != DispatchPhase::Bubble || !over_band(cx, event.position)) return;
  // A move without the left button means the release was not seen here, so the old start point
  // must not start a move later.
  if (event.pressed != MouseButton::Left) {
    state.set_armed(cx.app(), std::nullopt);
    return;
  }
  const Armed start = state.armed_at(cx.app());
  // The distance is straight-line: from (100, 20), a move to (102, 22) is about 2.8 and waits,
  // while (103, 20) is exactly 3 and goes on.
  if (!start || std::hypot(event.position.x - start->x, event.position.y - start->y) < kMoveThreshold) return;
  // Disarming before the system takes over lets one press start at most one window move.
  state.set_armed(cx.app(), std::nullopt);
  cx.app().stop_active_drag();
  cx.refresh();
  cx.window().start_system_move();
}

void on_release(const PressState& state, const MouseUpEvent& event, EventContext& cx) {
  if (event.button != MouseButton::Left || cx.phase() != DispatchPhase::Bubble || !over_band(cx, event.position)) return;
  state.set_armed(cx.app(), std::nullopt);
}

// The count must be exactly 2, so a third quick click does not repeat the action. The position
// tested is that of the press, not of the release.
void on_click(const PressState& state, const ClickEvent& click, EventContext& cx) {
  // A click reaches the band also from a control inside it: only a press on the band counts.
  if (click.down.click_count != 2 || !over_band(cx, click.down.position) || !state.was_empty_press(cx.app())) return;
  const WindowOptions& options = cx.window().options();
  cx.window().title_bar_double_click(options.resizable, options.minimizable);
}

}  // namespace

// Walks the elements under the pointer until it meets the path or an occluding box. Boxes that do
// not occlude are passed through, so plain text over the band still counts as band. Without a
// drawn frame the answer is false.
bool over_own_area(const Window& window, std::string_view path, Point position) {
  const Frame* frame = window.frame();
  if (!frame) return false;
  for (int index : hit_test(window, position)) {
    const FrameNode& node = frame->nodes()[static_cast<std::size_t>(index)];
    if (node.path == path) return true;
    const Interactivity* input = node.element->interactivity.get();
    if (input && input->occlude) return false;
  }
  return false;
}

Div TitleBar::render(ViewContext& cx) && {
  App& app = cx.app();
  Window& window = cx.window();
  const PressState state{cx.use_keyed_state<Armed>("title-bar-armed", [] { return Armed{}; }).downgrade(),
                         cx.use_flag_state("title-bar-empty-press").downgrade()};

  Div leading_row = div().id("title-bar-leading").flex_row().items_center().gap(4).occlude();
  if (show_menu) leading_row = std::move(leading_row).child(MenuStrip{compact_menu}.into_any_element());
  leading_row = std::move(leading_row).children(std::move(leading));

  Div centre_box = div().flex().justify_center().px(12);
  centre_box = keep_centre ? std::move(centre_box).flex_shrink_0() : std::move(centre_box).flex_shrink(1).min_w(0);
  // An unset centre becomes an empty box, so the row has its three parts in either case.
  centre_box = std::move(centre_box).child(centre ? std::move(centre) : div().into_any_element());

  components::overflow::OverflowRow trailing_row("title-bar-trailing");
  trailing_row.items = std::move(trailing);
  trailing_row.gap = 4;
  trailing_row.occlude = true;
  trailing_row.align_start = false;
  // The right edge the row may reach, in window coordinates: a 1000 px wide window gives 990.
  trailing_row.right_limit = window.viewport_size().width - kTitleBarRightPadding;

  // The leading row sits in a stretching wrapper that does not occlude, so the space beside its
  // controls still drags the window. The left padding shrinks in full screen, where the band draws
  // no window buttons.
  Div drag_row = div()
                     .id("title-bar-drag")
                     .flex_row()
                     .items_center()
                     .flex_1()
                     .min_w(0)
                     .h_full()
                     .pl(window.is_fullscreen() ? kFullscreenLeftPadding : kWindowButtonsRoom)
                     .pr(kTitleBarRightPadding)
                     .child(div().flex_row().items_center().flex_1().h_full().child(std::move(leading_row)))
                     .child(std::move(centre_box))
                     .child(std::move(trailing_row).into_any_element());

  Div band = div()
                 .id("title-bar")
                 .relative_position()
                 .flex_row()
                 .items_center()
                 .w_full()
                 .h(kTitleBarHeight)
                 .flex_shrink_0()
                 .border_b(1)
                 .border_color(kit::theme_color(app, kit::ThemeColor::TitleBarBorder))
                 .on_mouse_down([state](const MouseDownEvent& e, EventContext& c) { on_press(state, e, c); })
                 .on_mouse_move([state](const MouseMoveEvent& e, EventContext& c) { on_move(state, e, c); })
                 .on_mouse_up([state](const MouseUpEvent& e, EventContext& c) { on_release(state, e, c); })
                 .on_click([state](const ClickEvent& e, EventContext& c) { on_click(state, e, c); })
                 .child(std::move(drag_row));
  if (!transparent) band = std::move(band).bg(kit::theme_color(app, kit::ThemeColor::TitleBarBackground));
  // Added after the drag row and placed absolutely, so the buttons take no room in the layout.
  if (draws_window_buttons(window)) band = std::move(band).child(window_buttons(cx));
  return band;
}

AnyElement TitleBar::into_any_element() && { return consuming_component(std::move(*this)); }

}  // namespace ui::chrome
