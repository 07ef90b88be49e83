#pragma once

#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace ui {

using Placeholder = std::pair<std::string_view, std::string_view>;

// Puts values into a text such as "Step {current} of {total}". The pairs are
// applied in order; each replaces every "{key}" of the text made by the pairs
// before it, scanning left to right, and the inserted value is not scanned again
// for the same key. Keys match exactly; braces have no other meaning.
std::string fill_placeholders(std::string_view text, std::span<const Placeholder> pairs);

inline std::string fill_placeholders(std::string_view text, std::initializer_list<Placeholder> pairs) {
  return fill_placeholders(text, std::span<const Placeholder>(pairs.begin(), pairs.size()));
}

}  // namespace ui
