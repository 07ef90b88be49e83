/*
 * Fills "{key}" markers in a text, one full pass per pair; markers without a pair stay as they
 * are.
 */
#include "base/fill_placeholders.h"

namespace ui {
namespace {

std::string replace_all(std::string_view text, std::string_view pattern, std::string_view value) {
  std::string result;
  result.reserve(text.size());
  std::size_t from = 0;
  for (std::size_t at = text.find(pattern); at != std::string_view::npos; at = text.find(pattern, from)) {
    result.append(text, from, at - from);
    result.append(value);
    // Continues behind the marker, so a value containing its own marker is not expanded again.
    from = at + pattern.size();
  }
  result.append(text, from);
  return result;
}

}  // namespace

std::string fill_placeholders(std::string_view text, std::span<const Placeholder> pairs) {
  std::string current(text);
  // Later pairs also see inserted values: a="{b}" followed by b="x" turns "{a}" into "x".
  for (const auto& [key, value] : pairs) {
    std::string pattern;
    pattern.reserve(key.size() + 2);
    pattern.append("{").append(key).append("}");
    current = replace_all(current, pattern, value);
  }
  return current;
}

}  // namespace ui
