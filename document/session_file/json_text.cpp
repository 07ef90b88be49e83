/*
 * Writes a JSON value tree as text, compact or indented. append_value recurses through arrays and
 * objects, sending strings and keys to append_string and floating-point numbers to append_float,
 * and the first failure stops the walk and is passed up unchanged. Text is appended to the
 * caller's string as the walk goes, so after a failure that string may end in a partial value.
 * json_to_string works on a local string and so returns either the whole text or an error.
 */
#include "document/session_file/json_text.h"

#include <charconv>
#include <cmath>
#include <string_view>

#include <fmt/format.h>

#include "base/json/text_writer.h"
#include "base/utf8_lossy.h"

namespace sound_app::document {

namespace {

using base::json::Value;

// A string is valid UTF-8 exactly when the lossy conversion leaves it unchanged. The check comes
// before the opening quote, and the message quotes the converted text so that it is itself valid
// UTF-8.
std::expected<void, std::string> append_string(std::string_view text, std::string& out) {
  if (std::string lossy = base::utf8_lossy(text); lossy != text) {
    return std::unexpected(fmt::format("invalid UTF-8 in \"{}\"", lossy));
  }
  out += '"';
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || c == '"' || c == '\\') {
      base::json::append_escape(out, byte);
    } else {
      out += c;
    }
  }
  out += '"';
  return {};
}

// The shortest digits that read back to the value, laid out as the base JSON
// writer lays out numbers: plain decimals for magnitudes from 1e-4 up to 15
// digits before the point (whole values with ".0"), scientific beyond.
void append_float(double value, std::string& out) {
  // JSON has no spelling for NaN or the infinities.
  if (!std::isfinite(value)) {
    out += "null";
    return;
  }
  char buffer[40];
  // Without a precision, to_chars gives the shortest digits that read back to the same double, at
  // most 24 characters, so the buffer can't run out.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::scientific);
  const std::string_view scientific(buffer, static_cast<std::size_t>(result.ptr - buffer));
  const std::size_t e = scientific.find('e');
  const bool negative = scientific.front() == '-';
  std::string digits;
  for (const char c : scientific.substr(negative ? 1 : 0, e - (negative ? 1 : 0))) {
    if (c != '.') {
      digits += c;
    }
  }
  std::string_view exponent_text = scientific.substr(e + 1);
  // from_chars accepts a minus sign but not a plus sign.
  if (exponent_text.front() == '+') {
    exponent_text.remove_prefix(1);
  }
  int exponent = 0;
  std::from_chars(exponent_text.data(), exponent_text.data() + exponent_text.size(), exponent);
  const int k = static_cast<int>(digits.size());
  // For 1234.5 the scientific text is "1.2345e+03": digits "12345", k = 5, exponent 3, n = 4.
  const int n = exponent + 1;  // the value is 0.digits × 10^n
  constexpr int kMaxFixed = 15;
  constexpr int kMinFixed = -4;
  // 1e-4 has n = -3 and is written as a decimal; 1e-5 has n = -4 and stays "1e-05". At the other
  // end 1e14 has n = 15 and is a decimal, 1e15 stays "1e+15".
  if (!(kMinFixed < n && n <= kMaxFixed)) {
    out += scientific;
    return;
  }
  if (negative) {
    out += '-';
  }
  // Whole value: 100 has digits "1" and n = 3, so two zeros are added and the result is "100.0".
  // Without ".0" it would read back as an integer.
  if (k <= n) {
    out += digits;
    out.append(static_cast<std::size_t>(n - k), '0');
    out += ".0";
  } else if (n > 0) {
    out.append(digits, 0, static_cast<std::size_t>(n));
    out += '.';
    out.append(digits, static_cast<std::size_t>(n));
  } else {
    // Below 0.1 zeros follow the point: 0.00125 has digits "125" and n = -2, giving "0.00125".
    out += "0.";
    out.append(static_cast<std::size_t>(-n), '0');
    out += digits;
  }
}

void new_line(std::string& out, int depth) {
  out += '\n';
  out.append(static_cast<std::size_t>(depth) * 2, ' ');
}

// `depth` only sets the indentation; it puts no bound on the recursion.
std::expected<void, std::string> append_value(const Value& value, std::string& out, bool indented, int depth) {
  switch (value.type()) {
    case Value::value_t::null:
    case Value::value_t::discarded:
      out += "null";
      return {};
    case Value::value_t::boolean:
      out += value.get<bool>() ? "true" : "false";
      return {};
    case Value::value_t::number_integer:
      out += fmt::format("{}", value.get<std::int64_t>());
      return {};
    // Kept apart from the signed case because values above the int64 maximum would turn negative
    // there.
    case Value::value_t::number_unsigned:
      out += fmt::format("{}", value.get<std::uint64_t>());
      return {};
    case Value::value_t::number_float:
      append_float(value.get<double>(), out);
      return {};
    case Value::value_t::string:
      return append_string(value.get_ref<const std::string&>(), out);
    case Value::value_t::binary:
      return std::unexpected(std::string("binary values have no JSON form"));
    case Value::value_t::array:
    case Value::value_t::object:
      break;
  }
  const bool object = value.is_object();
  out += object ? '{' : '[';
  bool first = true;
  auto separate = [&] {
    if (!first) {
      out += ',';
    }
    first = false;
    if (indented) {
      new_line(out, depth + 1);
    }
  };
  if (object) {
    for (const auto& [key, member] : base::json::members_of(value)) {
      separate();
      // Keys obey the same UTF-8 and escape rules as string values, so a bad key fails the whole
      // write.
      if (auto written = append_string(key, out); !written) {
        return written;
      }
      out += indented ? ": " : ":";
      if (auto written = append_value(member, out, indented, depth + 1); !written) {
        return written;
      }
    }
  } else {
    for (const Value& element : value.get_ref<const base::json::Array&>()) {
      separate();
      if (auto written = append_value(element, out, indented, depth + 1); !written) {
        return written;
      }
    }
  }
  // `first` is still true when nothing was written, which keeps empty containers as "{}" and "[]"
  // on one line.
  if (indented && !first) {
    new_line(out, depth);
  }
  out += object ? '}' : ']';
  return {};
}

}  // namespace

std::expected<void, std::string> append_json(const Value& value, std::string& out, bool indented) {
  return append_value(value, out, indented, 0);
}

std::expected<std::string, ProjectFileError> json_to_string(const Value& value) {
  std::string text;
  if (auto written = append_json(value, text, /*indented=*/false); !written) {
    return std::unexpected(container_error(fmt::format("not writable as JSON: {}", written.error())));
  }
  return text;
}

}  // namespace sound_app::document
