#pragma once

// The arrow, Home and End rule of the tab rows and the segmented control: which of `count`
// choices a key moves the selection to.

#include <cstddef>
#include <functional>
#include <string_view>

#include "ui/view_context.h"

namespace ui {

// Told the index of the choice the user asks for; the caller selects it and draws again.
using IndexFn = std::function<void(std::size_t, ViewContext&)>;

struct KeySelection {
  bool changed = false;
  std::size_t index = 0;
  friend bool operator==(const KeySelection&, const KeySelection&) = default;
};

// "left"/"up" the previous, "right"/"down" the next, "home" the first, "end" the last choice,
// never past either end; always an index of a choice, also when `index` lies past the end. Any
// other key, and any key without choices, changes nothing.
KeySelection selection_for_key(std::string_view key, std::size_t index, std::size_t count);

}  // namespace ui
