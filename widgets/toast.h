#pragma once

// Notices: the one short message at the bottom of the editor window. A new notice replaces the
// one on screen; error notices stay until closed, others close themselves after 8 s. The window
// draws `render_toast` last; a bar near the bottom reports its bounds so that the notice keeps
// clear of it.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>

#include "ui/app.h"
#include "ui/element.h"
#include "ui/view_context.h"

namespace ui {

struct ToastAction {
  // The button's text and accessible name.
  std::string label;
  std::function<void(ViewContext&)> handler;
};

struct Toast {
  // Shown as it is: callers localise it first.
  std::string message;
  std::optional<ToastAction> action;
  // An alert icon and a red border, and no timer.
  bool is_error = false;
};

// The notice on screen, made by the first `show_toast`.
struct ToastState {
  // Counts every show: names the notice's timer and entrance.
  std::uint64_t next_id = 0;
  std::optional<Toast> current;
};

// The bounds that each window's bar reported, made by the first `set_toast_floor`.
struct ToastFloor {
  // Taken out by the next `render_toast` of the window.
  std::unordered_map<WindowId, Bounds> pending;
  // The last report, to notice a move.
  std::unordered_map<WindowId, Bounds> last;
};

inline constexpr Duration kToastLifetime = std::chrono::seconds(8);

void show_toast(Toast toast, App& app);
// Closes the notice on screen; with none, nothing happens (no window redraws).
void dismiss_toast(App& app);
// The notice's overlay for this window, or nothing without a notice.
std::optional<AnyElement> render_toast(ViewContext& cx);
// The prepaint step of a canvas over the bar the notice stays above.
void set_toast_floor(Bounds bounds, ViewContext& cx);

}  // namespace ui
