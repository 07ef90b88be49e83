#pragma once

// What views, components, canvases, listeners and the kit's callbacks are handed each time they
// run: the window and the app, with what a view asks of them. `EventContext` is the same for a
// listener of a dispatched event, plus the switches that end or keep the event's way. A context
// is valid only during the call it is handed to: never keep one or capture it in a listener.

#include <cstddef>
#include <string>
#include <utility>

#include "ui/app.h"
#include "ui/element_id.h"
#include "ui/focus.h"
#include "ui/window.h"

namespace ui {

struct FrameNode;

namespace kit {
class Theme;
struct DialogHandle;
struct DialogOptions;
}  // namespace kit

class ViewContext {
 public:
  ViewContext(Window& window, App& app) : window_(window), app_(app) {}
  ViewContext(const ViewContext&) = delete;
  ViewContext& operator=(const ViewContext&) = delete;

  Window& window() { return window_; }
  App& app() { return app_; }

  // Keyed state of the window (`Window::use_keyed_state`).
  template <typename T, typename Init>
  Entity<T> use_keyed_state(const ElementId& id, Init&& init) {
    return window_.use_keyed_state<T>(id, std::forward<Init>(init));
  }
  // Runs fn(*this) with the keyed state it uses kept under `id` as well: a view function opens
  // a scope of its own, so that equal inner ids of two views never meet.
  template <typename Fn>
  decltype(auto) scope(const ElementId& id, Fn&& fn) {
    struct Scope {
      std::string& prefix;
      std::size_t size;
      ~Scope() { prefix.resize(size); }
    } scope{window_.build_state().key_prefix, window_.build_state().key_prefix.size()};
    scope.prefix += '/';
    id.append_text(scope.prefix);
    return std::forward<Fn>(fn)(*this);
  }
  // The focus handle kept under `id`, made as a tab stop on the first call.
  FocusHandle use_focus_handle(const ElementId& id);
  // The shared flag kept under `id`, made false on the first call.
  Entity<bool> use_flag_state(const ElementId& id);

  // Focus (ui/input/dispatch.h).
  void focus(const FocusHandle& handle);
  void blur();
  bool is_focused(const FocusHandle& handle) const;

  // The kit theme in force (ui/kit/theme.h).
  const kit::Theme& theme();

  // The kit's sheets and dialogs over the window (ui/kit/layers.h).
  void push_sheet(RenderFn content, float width);
  void close_top_sheet();
  kit::DialogHandle open_dialog(RenderFn content, kit::DialogOptions options);
  void close_dialog(kit::DialogHandle handle);

  // Asks for a new frame of the window.
  void refresh() { window_.refresh(); }

 private:
  Window& window_;
  App& app_;
};

class EventContext : public ViewContext {
 public:
  EventContext(Window& window, App& app, DispatchPhase phase) : ViewContext(window, app), phase_(phase) {}
  DispatchPhase phase() const { return phase_; }
  // The element whose listener runs (its bounds, its content size), while one runs.
  const FrameNode* node() const { return node_; }
  void set_node(const FrameNode* node) { node_ = node; }

  // No listener after this one sees the event.
  void stop_propagation() { propagating_ = false; }
  // An action listener that ran stops the action; this lets it go on.
  void propagate() { propagating_ = true; }
  // The default behaviour (focusing on a press, for one) does not happen.
  void prevent_default() { default_prevented_ = true; }

  bool propagating() const { return propagating_; }
  bool default_prevented() const { return default_prevented_; }
  void set_phase(DispatchPhase phase) { phase_ = phase; }
  void set_propagating(bool on) { propagating_ = on; }

 private:
  DispatchPhase phase_;
  const FrameNode* node_ = nullptr;
  bool propagating_ = true;
  bool default_prevented_ = false;
};

}  // namespace ui
