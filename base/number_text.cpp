/*
 * Turns floating-point and integer values into text with std::to_chars. Floating-point input takes
 * one of two paths, after NaN and the infinities are split off: shortest scientific digits that
 * are then respelled without an exponent, or fixed notation with a given count of decimals. The
 * public overloads pick the template for their type, so a float is never widened to double on the
 * way.
 */
#include "base/number_text.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <system_error>

namespace base {
namespace {

template <std::floating_point T>
std::string non_finite_text(T value) {
  if (std::isnan(value)) {
    return "NaN";
  }
  return value < 0 ? "-inf" : "inf";
}

// Turns the scientific form "d.ddde±x" of to_chars into plain decimal digits.
std::string expand_scientific(std::string_view scientific) {
  std::string result;
  if (scientific.front() == '-') {
    result.push_back('-');
    scientific.remove_prefix(1);
  }
  const std::size_t e = scientific.find('e');
  const std::string_view mantissa = scientific.substr(0, e);
  int exponent = 0;
  std::string_view exponent_text = scientific.substr(e + 1);
  // std::from_chars accepts a minus sign but no plus sign, so "+04" would fail to parse and leave
  // the exponent at 0.
  if (exponent_text.front() == '+') {
    exponent_text.remove_prefix(1);
  }
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);

  std::string digits;
  for (char c : mantissa) {
    if (c != '.') {
      digits.push_back(c);
    }
  }
  // The value is 0.digits × 10^(exponent + 1).
  const int point = exponent + 1;
  // 1e-07 has digits "1" and point -6: "0.", six zeros, then "1".
  if (point <= 0) {
    result += "0.";
    result.append(static_cast<std::size_t>(-point), '0');
    result += digits;
  } else if (static_cast<std::size_t>(point) >= digits.size()) {
    // 48000 arrives as 4.8e+04: digits "48", point 5, so three zeros follow.
    result += digits;
    result.append(static_cast<std::size_t>(point) - digits.size(), '0');
  } else {
    // 1.25e+01 has digits "125" and point 2, which gives "12.5".
    result.append(digits, 0, static_cast<std::size_t>(point));
    result.push_back('.');
    result.append(digits, static_cast<std::size_t>(point));
  }
  return result;
}

template <std::floating_point T>
std::string shortest_text(T value) {
  if (!std::isfinite(value)) {
    return non_finite_text(value);
  }
  if (value == 0) {
    return std::signbit(value) ? "-0" : "0";
  }
  char buffer[64];
  // Without a precision argument to_chars gives the fewest digits that read back to the same T.
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  return expand_scientific(std::string_view(buffer, end));
}

template <std::floating_point T>
std::string fixed_decimals_text(T value, int decimals) {
  if (!std::isfinite(value)) {
    return non_finite_text(value);
  }
  // The largest double has 309 integer digits; the buffer also holds the decimals.
  std::string buffer(static_cast<std::size_t>(400 + std::max(decimals, 0)), '\0');
  // A negative count of decimals is treated as 0.
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                          std::chars_format::fixed, std::max(decimals, 0));
  buffer.resize(static_cast<std::size_t>(end - buffer.data()));
  return buffer;
}

template <class T>
std::string integer_text(T value) {
  // The longest results, the lowest int64 and the highest uint64, take 20 characters each.
  char buffer[24];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, end);
}

}  // namespace

std::string number_text(float value) { return shortest_text(value); }
std::string number_text(double value) { return shortest_text(value); }
std::string number_text(std::int64_t value) { return integer_text(value); }
std::string number_text(std::uint64_t value) { return integer_text(value); }

std::string fixed_text(float value, int decimals) { return fixed_decimals_text(value, decimals); }
std::string fixed_text(double value, int decimals) { return fixed_decimals_text(value, decimals); }

}  // namespace base
