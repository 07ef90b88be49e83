/*
 * Checks and takes apart single strings: the braces inside a text, and the names that are to
 * become C++ fields. placeholder_problem decides whether a text is well formed, and
 * placeholders_of then extracts its marks without judging them, so the first has to pass before
 * the second is relied on. The functions share no state.
 */
#include "texts/tools/text_checks.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <iterator>

namespace text_tables {

std::optional<std::string> placeholder_problem(std::string_view text) {
  constexpr std::string_view key_mark = "key:";
  std::size_t i = 0;
  while ((i = text.find_first_of("{}", i)) != std::string_view::npos) {
    if (text[i] == '}') {
      return "malformed placeholder: a \"}\" that closes nothing";
    }
    // Looks for either brace, so a second "{" before any "}" is caught: in "{a{b}" the search from
    // index 1 stops at the "{" at index 2, and the first brace counts as never closed.
    const std::size_t close = text.find_first_of("{}", i + 1);
    if (close == std::string_view::npos || text[close] == '{') {
      return "malformed placeholder: a \"{\" that is never closed";
    }
    // For "Hi {name}", i is 3 and close is 8, so this takes 4 characters from index 4, "name", and
    // the scan goes on at index 9.
    const std::string_view inside = text.substr(i + 1, close - i - 1);
    // The test for emptiness is needed because all_of is true for an empty range, which would let
    // "{}" through. Digits and capitals are refused, so "{item2}" is malformed.
    const bool is_name = !inside.empty() && std::ranges::all_of(inside, [](char c) {
      return (c >= 'a' && c <= 'z') || c == '_';
    });
    // Something must follow the mark: "{key:}" is refused. What follows is not examined here.
    const bool is_key = inside.starts_with(key_mark) && inside.size() > key_mark.size();
    if (!is_name && !is_key) {
      // Doubled braces are fmt's escape for a literal one, so the message shows the placeholder
      // with its own braces.
      return fmt::format("malformed placeholder \"{{{}}}\"", inside);
    }
    i = close + 1;
  }
  return std::nullopt;
}

std::vector<std::string> placeholders_of(std::string_view text) {
  std::vector<std::string> found;
  for (std::size_t open = text.find('{'); open != std::string_view::npos;
       open = text.find('{', open + 1)) {
    const std::size_t close = text.find('}', open);
    if (close == std::string_view::npos) {
      break;
    }
    found.emplace_back(text.substr(open, close - open + 1));
  }
  // Sorting lets callers compare two texts with == whatever the order of their placeholders;
  // repeated ones are kept.
  std::ranges::sort(found);
  return found;
}

std::string listed(const std::vector<std::string>& placeholders) {
  return placeholders.empty() ? "none" : fmt::format("{}", fmt::join(placeholders, ", "));
}

bool is_usable_field_name(std::string_view name) {
  // Besides the keywords, the list refuses identifiers with a special meaning, such as "final" and
  // "module", and the standard macros "assert" and "errno".
  static constexpr std::string_view keywords[] = {
      "alignas",       "alignof",     "and",
      "and_eq",        "asm",         "auto",
      "bitand",        "bitor",       "bool",
      "break",         "case",        "catch",
      "char",          "char8_t",     "char16_t",
      "char32_t",      "class",       "compl",
      "concept",       "const",       "consteval",
      "constexpr",     "constinit",   "const_cast",
      "continue",      "co_await",    "co_return",
      "co_yield",      "decltype",    "default",
      "delete",        "do",          "double",
      "dynamic_cast",  "else",        "enum",
      "explicit",      "export",      "extern",
      "false",         "float",       "for",
      "friend",        "goto",        "if",
      "inline",        "int",         "long",
      "mutable",       "namespace",   "new",
      "noexcept",      "not",         "not_eq",
      "nullptr",       "operator",    "or",
      "or_eq",         "private",     "protected",
      "public",        "register",    "reinterpret_cast",
      "requires",      "return",      "short",
      "signed",        "sizeof",      "static",
      "static_assert", "static_cast", "struct",
      "switch",        "template",    "this",
      "thread_local",  "throw",       "true",
      "try",           "typedef",     "typeid",
      "typename",      "union",       "unsigned",
      "using",         "virtual",     "void",
      "volatile",      "wchar_t",     "while",
      "xor",           "xor_eq",      "import",
      "module",        "final",       "override",
      "assert",        "errno"};
  // The test for emptiness must stay first, since front and back need at least one character.
  // Digits and underscores are allowed later in the name but not at its start.
  if (name.empty() || name.front() < 'a' || name.front() > 'z' || name.back() == '_') {
    return false;
  }
  const bool snake = std::ranges::all_of(
      name, [](char c) { return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_'; });
  // C++ reserves names that contain a double underscore.
  return snake && name.find("__") == std::string_view::npos &&
         std::ranges::find(keywords, name) == std::end(keywords);
}

}  // namespace text_tables
