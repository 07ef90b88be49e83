/*
 * Formats the slider's number and reads typed entries back, including small calculations.
 * `parse_value_text` cleans the text into the characters of a `ValueParser`, then a recursive
 * descent runs over them: sums of terms, terms of operands, and operands that may hold a sum in
 * parentheses. The functions share the parser's position and depth, and an empty result at any
 * level fails the whole entry.
 */
#include "widgets/slider_value.h"

#include <charconv>
#include <cmath>

#include "base/number_text.h"
#include "base/utf8_chars.h"
#include "ui/text_case.h"

namespace ui::components::slider {
namespace {

constexpr std::size_t kMaxEntryBytes = 64;
constexpr int kMaxDepth = 16;

bool is_white_space(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0x3000;
}

// The byte length of the leading and of the trailing whitespace.
std::size_t leading_space(std::string_view text) {
  std::size_t bytes = 0;
  base::for_each_char(text, [&](char32_t c, std::string_view chars) {
    if (!is_white_space(c)) return false;
    bytes += chars.size();
    return true;
  });
  return bytes;
}

// `keep` marks the end of the last character that is not whitespace, so inner spaces survive. The
// result is a view into `text` and lives no longer than it.
std::string_view trim_end(std::string_view text) {
  std::size_t keep = 0;
  std::size_t at = 0;
  base::for_each_char(text, [&](char32_t c, std::string_view chars) {
    at += chars.size();
    if (!is_white_space(c)) keep = at;
    return true;
  });
  return text.substr(0, keep);
}

std::string_view trim(std::string_view text) { return trim_end(text.substr(leading_space(text))); }

// Takes digits and one point; signs belong to `eval_operand`, and there is no exponent form. ".5"
// and "5." are read, while a lone "." or a second point fails.
std::optional<double> read_number(ValueParser& p) {
  std::string digits;
  bool point = false;
  while (p.pos < p.chars.size()) {
    const char32_t c = p.chars[p.pos];
    if (c == '.') {
      if (point) return std::nullopt;
      point = true;
    } else if (c < '0' || c > '9') {
      break;
    }
    digits.push_back(static_cast<char>(c));
    ++p.pos;
  }
  if (digits.empty() || digits == ".") return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

bool take(ValueParser& p, char32_t c) {
  if (p.pos >= p.chars.size() || p.chars[p.pos] != c) return false;
  ++p.pos;
  return true;
}

// Works from left to right, so "8/4*2" is 4. A zero divisor fails the entry.
std::optional<double> eval_term(ValueParser& p) {
  std::optional<double> value = eval_operand(p);
  while (value && p.pos < p.chars.size()) {
    const char32_t op = p.chars[p.pos];
    if (op != '*' && op != 'x' && op != U'×' && op != '/') break;
    ++p.pos;
    const std::optional<double> right = eval_operand(p);
    if (!right) return std::nullopt;
    if (op == '/') {
      if (*right == 0) return std::nullopt;
      *value /= *right;
    } else {
      *value *= *right;
    }
  }
  return value;
}

}  // namespace

std::string format_value(double value, std::uint16_t decimals) {
  std::string text = base::fixed_text(value, decimals);
  // Zeros are stripped only after a point; otherwise "100" would shrink to "1".
  if (text.find('.') != std::string::npos) {
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
  }
  // A small negative can round to zero: -0.04 with one decimal becomes "-0.0", then "-0".
  if (text == "-0") return "0";
  return text;
}

std::optional<double> eval_expression(ValueParser& p) {
  std::optional<double> value = eval_term(p);
  while (value && p.pos < p.chars.size()) {
    const char32_t op = p.chars[p.pos];
    if (op != '+' && op != '-') break;
    ++p.pos;
    const std::optional<double> right = eval_term(p);
    if (!right) return std::nullopt;
    *value += op == '+' ? *right : -*right;
  }
  return value;
}

std::optional<double> eval_operand(ValueParser& p) {
  // Every sign and parenthesis goes one level deeper, so this bounds the recursion. A failure
  // leaves `depth` raised, which is harmless as it ends the parse.
  if (p.depth >= kMaxDepth) return std::nullopt;
  ++p.depth;
  std::optional<double> value;
  if (take(p, '(')) {
    value = eval_expression(p);
    if (value && !take(p, ')')) value.reset();
  } else if (take(p, '+')) {
    value = eval_operand(p);
  } else if (take(p, '-')) {
    value = eval_operand(p);
    if (value) *value = -*value;
  } else {
    value = read_number(p);
  }
  if (!value) return std::nullopt;
  // A percentage is a share of the reference, not of the number before it: at 80, "10+50%" is 10 +
  // 40 = 50.
  if (take(p, '%')) *value = *value * p.reference / 100;
  --p.depth;
  return value;
}

std::optional<double> parse_value_text(std::string_view typed, std::optional<std::string_view> unit, double reference) {
  std::string text = to_lower(trim(typed));
  for (char& c : text) {
    // Accepts a decimal comma: "2,5" is 2.5.
    if (c == ',') c = '.';
  }
  if (text.empty() || text.size() > kMaxEntryBytes) return std::nullopt;

  std::string_view entry = text;
  if (unit) {
    const std::string lowered = to_lower(*unit);
    // A "%" unit stays in the text, where `eval_operand` gives it its meaning; "-6 dB" is cut to
    // "-6".
    if (!lowered.empty() && lowered != "%" && entry.ends_with(lowered)) {
      entry = trim_end(entry.substr(0, entry.size() - lowered.size()));
    }
  }
  if (entry.empty()) return std::nullopt;

  std::string relative;
  // At a value of 3, "*2" becomes "3*2". A leading "+" or "-" is a sign instead, so "-5" means
  // minus five.
  if (entry.front() == '*' || entry.front() == '/') {
    relative = base::number_text(reference);
    relative += entry;
    // `entry` now views `relative`, which is therefore declared outside this block.
    entry = relative;
  }

  ValueParser parser;
  parser.reference = reference;
  base::for_each_char(entry, [&](char32_t c, std::string_view) {
    if (!is_white_space(c)) parser.chars.push_back(c);
    return true;
  });
  const std::optional<double> value = eval_expression(parser);
  // Leftover characters fail the entry, so "5)" is not taken as 5.
  if (!value || parser.pos != parser.chars.size() || !std::isfinite(*value)) return std::nullopt;
  return value;
}

}  // namespace ui::components::slider
