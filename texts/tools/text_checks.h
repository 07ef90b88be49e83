#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace text_tables {

// A text's braces must each open a placeholder {name} (lower-case letters and "_") or a
// keystroke mark {key:spec}; answers the problem with the first one that does not.
std::optional<std::string> placeholder_problem(std::string_view text);

// The placeholders and keystroke marks of a well-formed text, braces included, sorted.
std::vector<std::string> placeholders_of(std::string_view text);

// "{a}, {b}" for a list of placeholders, "none" for an empty one.
std::string listed(const std::vector<std::string>& placeholders);

// A message name becomes a C++ field: lower-case snake case and no keyword.
bool is_usable_field_name(std::string_view name);

}  // namespace text_tables
