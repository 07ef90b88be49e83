#pragma once

// Numbers as the program writes them inside messages and texts.
//
// Integers print in decimal. Floating-point values print in the shortest decimal
// form that reads back to the same value at their own width (a float as a float,
// a double as a double), never with an exponent, and a whole value without a
// decimal point: 48000.0f gives "48000", 1e-7f gives "0.0000001". -0.0 gives "-0",
// NaN "NaN", the infinities "inf" and "-inf".
//
// In fmt messages wrap the value: fmt::format("sample rate {} Hz", base::number(rate)),
// or base::fixed(level, 1) for a given count of decimals. fmt's own float text
// ("1e-07") never reaches a message this way.

#include <fmt/format.h>

#include <concepts>
#include <cstdint>
#include <string>

namespace base {

std::string number_text(float value);
std::string number_text(double value);
std::string number_text(std::int64_t value);
std::string number_text(std::uint64_t value);

template <std::integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, std::int64_t> && !std::same_as<T, std::uint64_t>)
std::string number_text(T value) {
  if constexpr (std::signed_integral<T>) {
    return number_text(static_cast<std::int64_t>(value));
  } else {
    return number_text(static_cast<std::uint64_t>(value));
  }
}

// `value` with exactly `decimals` digits after the point (none and no point for 0),
// correctly rounded from its exact binary value: fixed_text(-18.26f, 1) is "-18.3".
std::string fixed_text(float value, int decimals);
std::string fixed_text(double value, int decimals);

// A number held for formatting with fmt; see base::number and base::fixed.
class Number {
 public:
  template <class T>
    requires(std::integral<T> || std::floating_point<T>) && (!std::same_as<T, bool>)
  explicit Number(T value) : text_(number_text(value)) {}

  static Number with_decimals(float value, int decimals) { return Number(fixed_text(value, decimals)); }
  static Number with_decimals(double value, int decimals) { return Number(fixed_text(value, decimals)); }

  const std::string& text() const { return text_; }

 private:
  explicit Number(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

template <class T>
  requires(std::integral<T> || std::floating_point<T>) && (!std::same_as<T, bool>)
Number number(T value) {
  return Number(value);
}

template <std::floating_point T>
Number fixed(T value, int decimals) {
  return Number::with_decimals(value, decimals);
}

}  // namespace base

// Only "{}" is accepted: the text of a number is fixed by the rules above.
template <>
struct fmt::formatter<base::Number> {
  constexpr auto parse(fmt::format_parse_context& context) {
    auto it = context.begin();
    if (it != context.end() && *it != '}') {
      throw fmt::format_error("base::Number takes no format options");
    }
    return it;
  }
  template <class FormatContext>
  auto format(const base::Number& number, FormatContext& context) const {
    return std::copy(number.text().begin(), number.text().end(), context.out());
  }
};
