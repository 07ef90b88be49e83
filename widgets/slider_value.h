#pragma once

// The number a slider shows and the number a user types into it. A typed entry is a small
// calculation: numbers with a decimal point or comma, + - * x × /, parentheses, signs, "50%" of
// the current value, "*2" or "/4" applied to it, and the slider's unit at the end.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui::components::slider {

// `value` with `decimals` places, trailing zeros and a trailing point removed, "-0" as "0".
std::string format_value(double value, std::uint16_t decimals);

// The number an entry stands for, the "%" relative to `reference`; absent for anything that is
// not a complete, finite calculation of at most 64 bytes.
std::optional<double> parse_value_text(std::string_view text, std::optional<std::string_view> unit, double reference);

// One evaluation of a prepared entry.
struct ValueParser {
  std::vector<char32_t> chars;  // whitespace removed
  std::size_t pos = 0;
  double reference = 0;
  int depth = 0;  // operand levels open now
};

// Sums of products, read from `pos` on; they stop at the first character that does not go on.
std::optional<double> eval_expression(ValueParser& parser);
// A parenthesised expression, a signed operand or a number, each with an optional "%".
std::optional<double> eval_operand(ValueParser& parser);

}  // namespace ui::components::slider
