/*
 * Stacks sheets and dialogs over a window's content and routes Escape, backdrop presses and
 * popover events. Each window's two stacks sit in one app global keyed by window id. Opening
 * pushes a layer that remembers the focused handle; closing removes it and gives the focus back.
 * Drawing wraps the content in a root that adds a backdrop and a panel for each layer, sheets
 * before dialogs. Callbacks may change the stacks, so the code copies what it needs or looks
 * layers up again around them.
 */
#include "ui/kit/layers.h"

#include "ui/input/dispatch.h"
#include "ui/input/pointer.h"
#include "ui/kit/theme.h"
#include "ui/window.h"

#include <algorithm>
#include <unordered_map>

namespace ui::kit {
namespace {

struct Layer {
  std::uint64_t id = 0;
  LayerContent content;
  float width = 0;
  // Empty when nothing had the focus; closing the layer then blurs the window.
  std::optional<FocusHandle> focus_before;
  DialogOptions options;  // dialogs only
  // True while the close hook runs. The layer is still in the stack then, but no longer counts as
  // open or as the top dialog.
  bool closing = false;
};

struct WindowLayers {
  std::vector<Layer> sheets;   // top-most last
  std::vector<Layer> dialogs;  // top-most last
};

struct LayerState {
  std::unordered_map<WindowId, WindowLayers> windows;
  std::uint64_t next_id = 0;
  Subscription on_closed;
};

LayerState& state(App& app) {
  if (!app.has_global<LayerState>()) {
    app.set_global(LayerState{});
    // The subscription is kept in the global itself, so it lasts as long as the stacks it tidies.
    // Without it, the entry of a closed window would stay in the map.
    app.global<LayerState>().on_closed =
        app.on_window_closed([](WindowId id, App& a) { a.global<LayerState>().windows.erase(id); });
  }
  return app.global<LayerState>();
}

// Creates the window's entry when there is none; find_layers is the lookup that leaves the map as
// it is.
WindowLayers& layers(Window& window) { return state(window.app()).windows[window.id()]; }

const WindowLayers* find_layers(Window& window) {
  App& app = window.app();
  if (!app.has_global<LayerState>()) return nullptr;
  const auto& windows = app.global<LayerState>().windows;
  auto it = windows.find(window.id());
  return it == windows.end() ? nullptr : &it->second;
}

Layer make_layer(Window& window, LayerContent content, float width) {
  // Ids start at 1 and are shared by all windows of the app, so a handle names one layer only. The
  // focus is recorded here, before the new layer's content can take it.
  return {++state(window.app()).next_id, std::move(content), width, window.input().focused, {}, false};
}

void restore_focus(Window& window, const std::optional<FocusHandle>& focus_before) {
  if (focus_before) {
    focus(window, *focus_before);
  } else {
    blur(window);
  }
  window.refresh();
}

AnyElement layer_element(const Layer& layer, const ElementId& id, std::function<void(ViewContext&)> on_backdrop,
                         ViewContext& cx) {
  App& app = cx.app();
  Div backdrop = div()
                     .id(id)
                     .absolute()
                     .deferred()
                     .inset(0)
                     .py(kLayerWindowMargin)
                     .flex_col()
                     .items_center()
                     .justify_center()
                     .bg(theme_color(app, ThemeColor::Overlay))
                     .occlude();
  // Sheets pass no handler, so a press beside a sheet does not close it.
  if (on_backdrop) {
    backdrop = std::move(backdrop).on_mouse_down([on_backdrop](const MouseDownEvent&, EventContext& context) {
      on_backdrop(context);
    });
  }
  // A column, so that content taller than the window is given the window's height, less the
  // margins, to divide among its parts (a sheet's body scrolls in what its header and footer
  // leave).
  Div panel = div()
                  .id(part_id(id, "panel"))
                  .w(layer.width)
                  .flex_col()
                  .p(16)
                  .rounded(8)
                  .bg(theme_color(app, ThemeColor::PopoverBackground))
                  .border(1)
                  .border_color(theme_color(app, ThemeColor::Border))
                  // A press inside the panel is not a press on the backdrop.
                  .on_mouse_down([](const MouseDownEvent&, EventContext& context) { context.stop_propagation(); })
                  .child(layer.content(cx));
  return std::move(backdrop).child(std::move(panel)).into_any_element();
}

}  // namespace

void push_sheet(Window& window, LayerContent content, float width) {
  layers(window).sheets.push_back(make_layer(window, std::move(content), width));
  window.refresh();
}

void close_top_sheet(Window& window) {
  auto& sheets = layers(window).sheets;
  if (sheets.empty()) {
    window.refresh();
    return;
  }
  // Moved out before the pop, as the saved focus is still needed afterwards.
  Layer top = std::move(sheets.back());
  sheets.pop_back();
  restore_focus(window, top.focus_before);
}

std::size_t open_sheet_count(Window& window) {
  const WindowLayers* found = find_layers(window);
  return found ? found->sheets.size() : 0;
}

DialogHandle open_dialog(Window& window, LayerContent content, DialogOptions options) {
  // The width is read before the options are moved into the layer.
  Layer layer = make_layer(window, std::move(content), options.width);
  layer.options = std::move(options);
  const DialogHandle handle{layer.id};
  layers(window).dialogs.push_back(std::move(layer));
  window.refresh();
  return handle;
}

void close_dialog(Window& window, DialogHandle handle) {
  auto& dialogs = layers(window).dialogs;
  auto it = std::ranges::find(dialogs, handle.id, &Layer::id);
  // An unknown handle, or a dialog whose hook is already running, is left alone, so closing twice
  // is harmless.
  if (it == dialogs.end() || it->closing) return;
  // Marked first: the hook may ask about dialogs or close this one again.
  it->closing = true;
  // Moved out of the layer because the hook may open a dialog, and the growing vector would move
  // the layer away while its function runs.
  std::function<void(ViewContext&)> hook = std::move(it->options.on_close);
  if (hook) {
    ViewContext cx(window, window.app());
    hook(cx);
  }
  // Searched again by id: the hook may have added or removed dialogs, which invalidates the
  // earlier iterator.
  auto closing = std::ranges::find(layers(window).dialogs, handle.id, &Layer::id);
  if (closing == layers(window).dialogs.end()) return;
  // Copied before the erase destroys the layer.
  const std::optional<FocusHandle> focus_before = closing->focus_before;
  layers(window).dialogs.erase(closing);
  restore_focus(window, focus_before);
}

void close_top_dialog(Window& window) {
  const auto& dialogs = layers(window).dialogs;
  // Searches from the top down and passes over closing dialogs: with A below B and B closing, A is
  // the one found.
  auto top = std::ranges::find_if(dialogs.rbegin(), dialogs.rend(), [](const Layer& l) { return !l.closing; });
  if (top != dialogs.rend()) close_dialog(window, {top->id});
}

bool has_open_dialog(Window& window) {
  const WindowLayers* found = find_layers(window);
  return found && std::ranges::any_of(found->dialogs, [](const Layer& l) { return !l.closing; });
}

void dismiss_top_dialog(Window& window) {
  const auto& dialogs = layers(window).dialogs;
  auto top = std::ranges::find_if(dialogs.rbegin(), dialogs.rend(), [](const Layer& l) { return !l.closing; });
  if (top == dialogs.rend()) return;
  // The handle and the predicate are copied out, since the predicate may change the stack and
  // leave `top` dangling.
  const DialogHandle handle{top->id};
  const auto may_dismiss = top->options.may_dismiss;
  // A dialog without a predicate can always be dismissed; one that answers false stays open.
  if (may_dismiss) {
    ViewContext cx(window, window.app());
    if (!may_dismiss(cx)) return;
  }
  close_dialog(window, handle);
}

AnyElement window_layers(AnyElement content, ViewContext& cx) {
  Window& window = cx.window();
  Div root = div()
                 .size_full()
                 .relative_position()
                 .on_key_down([](const KeyDownEvent& event, EventContext& context) {
                   if (event.keystroke.key != "escape") return;
                   Window& w = context.window();
                   // Dialogs go before sheets, so with both open the first Escape concerns the
                   // dialog. Propagation stops even if the dialog refuses to be dismissed, and the
                   // sheet below stays open too.
                   if (has_open_dialog(w)) {
                     context.stop_propagation();
                     dismiss_top_dialog(w);
                   } else if (open_sheet_count(w) > 0) {
                     context.stop_propagation();
                     close_top_sheet(w);
                   }
                 })
                 .child(std::move(content));
  // A copy: content may open or close layers while it renders.
  const WindowLayers open = layers(window);
  for (std::size_t i = 0; i < open.sheets.size(); ++i) {
    // The id is the position in the stack, counted from the bottom, not the layer's own id.
    const ElementId id("sheet", static_cast<int>(i));
    root = std::move(root).child(layer_element(open.sheets[i], id, nullptr, cx));
  }
  for (std::size_t i = 0; i < open.dialogs.size(); ++i) {
    const ElementId id("dialog", static_cast<int>(i));
    // The press goes to whichever dialog is on top when it arrives, and through may_dismiss, not
    // straight to close_dialog.
    root = std::move(root).child(
        layer_element(open.dialogs[i], id, [](ViewContext& c) { dismiss_top_dialog(c.window()); }, cx));
  }
  // The overlays are those of the latest frame, the one the event arrives in.
  return std::move(root)
      .capture_mouse_down([](const MouseDownEvent& event, EventContext& context) {
        Window& w = context.window();
        // Tells the overlays what was hit but does not stop the press, which goes on to the
        // elements.
        w.overlays().pressed(*w.frame(), hit_test(w, event.position), context.app());
      })
      .capture_key_down([](const KeyDownEvent& event, EventContext& context) {
        // Runs in the capture phase, ahead of the Escape handler above: a key that an overlay uses
        // does not also close a dialog or sheet.
        if (context.window().overlays().key_down(event.keystroke.key, context.app())) context.stop_propagation();
      })
      .into_any_element();
}

void register_open_popover(Window& window, PopoverHandle handle, std::initializer_list<Interactivity*> own) {
  // The two callbacks hold their own copy of the popover handle, so they work after this call
  // returns.
  const OverlayId id = window.overlays().add_open(
      {[handle](App& app) { return handle.is_open(app); }, [handle](App& app) { handle.close(app); }});
  // Each pointer is written through, so none may be null; they are not kept after the call.
  for (Interactivity* element : own) element->overlay = id;
}

}  // namespace ui::kit
