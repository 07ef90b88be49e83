/*
 * Builds the wording of JSON errors. The overloads that take a Value name it through describe()
 * and pass that text to the Found overloads, which do the formatting for both. Unknown variants
 * and unknown fields share one helper that lists the accepted names. The errors made here leave
 * line and column at 0, so text() gives their message alone.
 */
#include "base/json/error.h"

#include "base/number_text.h"

namespace base::json {
namespace {

// A text quoted with the escapes of a debug print: quote, backslash and control
// characters are escaped, everything else stands as it is.
std::string debug_quoted(std::string_view text) {
  std::string result = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': result += "\\\""; break;
      case '\\': result += "\\\\"; break;
      case '\n': result += "\\n"; break;
      case '\r': result += "\\r"; break;
      case '\t': result += "\\t"; break;
      default:
        // The cast matters where char is signed: a UTF-8 byte such as 0xC3 would otherwise be
        // negative, count as less than 0x20 and be escaped.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
          result += fmt::format("\\u{{{:x}}}", static_cast<unsigned char>(c));
        } else {
          result.push_back(c);
        }
    }
  }
  result.push_back('"');
  return result;
}

}  // namespace

std::string Error::text() const {
  if (line == 0) {
    return message;
  }
  return fmt::format("{} at line {} column {}", message, line, column);
}

std::string describe(const Value& value) {
  switch (value.type()) {
    case Value::value_t::null:
    case Value::value_t::discarded: return "null";
    case Value::value_t::boolean: return value.get<bool>() ? "boolean `true`" : "boolean `false`";
    // Unsigned numbers are read as such, because one above 2^63 - 1 would turn negative through
    // int64_t.
    case Value::value_t::number_unsigned:
      return fmt::format("integer `{}`", number(value.get<std::uint64_t>()));
    case Value::value_t::number_integer:
      return fmt::format("integer `{}`", number(value.get<std::int64_t>()));
    case Value::value_t::number_float: return fmt::format("floating point `{}`", number(value.get<double>()));
    case Value::value_t::string: return "string " + debug_quoted(value.get_ref<const std::string&>());
    case Value::value_t::array: return "sequence";
    case Value::value_t::object: return "map";
    case Value::value_t::binary: return "byte array";
  }
  return "null";
}

Error invalid_type(const Value& found, std::string_view expected) {
  // Found only views the string made by describe(); that temporary lives until the call returns,
  // by which time the text has been copied into the message.
  return invalid_type(Found{describe(found)}, expected);
}

Error invalid_type(Found found, std::string_view expected) {
  return {fmt::format("invalid type: {}, expected {}", found.text, expected)};
}

Error invalid_value(const Value& found, std::string_view expected) {
  return invalid_value(Found{describe(found)}, expected);
}

Error invalid_value(Found found, std::string_view expected) {
  return {fmt::format("invalid value: {}, expected {}", found.text, expected)};
}

Error invalid_length(std::size_t length, std::string_view expected) {
  return {fmt::format("invalid length {}, expected {}", length, expected)};
}

namespace {

Error unknown_name(std::string_view what, std::string_view name, std::span<const std::string_view> names) {
  std::string message = fmt::format("unknown {} `{}`, expected one of ", what, name);
  for (std::size_t i = 0; i < names.size(); ++i) {
    message += fmt::format("{}`{}`", i == 0 ? "" : ", ", names[i]);
  }
  return {std::move(message)};
}

}  // namespace

Error unknown_variant(std::string_view name, std::span<const std::string_view> names) {
  return unknown_name("variant", name, names);
}

Error unknown_field(std::string_view key, std::span<const std::string_view> names) {
  return unknown_name("field", key, names);
}

Error missing_field(std::string_view key) { return {fmt::format("missing field `{}`", key)}; }

Error duplicate_field(std::string_view key) { return {fmt::format("duplicate field `{}`", key)}; }

}  // namespace base::json
