#pragma once

// The arrow, Home and End rule of the tab rows and the segmented control: which of `count`
// choices a key moves the selection to.

#include <cstddef>
#include <cstdint>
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

enum class HeldModifiers : std::uint8_t { Ignored, Refused };

// A bubble-phase key-down listener that asks `on_change` for the choice a key moves to and then
// stops the key; a key that changes nothing goes on. With `Refused`, keys with a modifier held
// are left alone.
KeyListener select_on_key(std::size_t selected, std::size_t count, IndexFn on_change, HeldModifiers modifiers);

}  // namespace ui
