#include "ui/focus.h"

#include <atomic>

#include "ui/window.h"

namespace ui {

FocusHandle FocusHandle::make(bool tab_stop) {
  static std::atomic<std::uint64_t> next{0};
  return FocusHandle(std::make_shared<const State>(State{++next, tab_stop}));
}

FocusHandle use_focus_handle(const ElementId& id, Window& window, App& app) {
  return window.use_keyed_state<FocusHandle>(id, [] { return FocusHandle::make(true); }).read(app);
}

}  // namespace ui
