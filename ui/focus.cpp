/*
 * Makes focus handles, each with its own newly allocated state.
 */
#include "ui/focus.h"

#include <atomic>

namespace ui {

FocusHandle FocusHandle::make(bool tab_stop) {
  // Ids start at 1.
  static std::atomic<std::uint64_t> next{0};
  return FocusHandle(std::make_shared<const State>(State{++next, tab_stop}));
}

}  // namespace ui
