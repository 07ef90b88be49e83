#include "base/json/text_writer.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstring>

#include "base/json/write.h"
#include "base/utf8_lossy.h"

namespace base::json {

namespace {

const Error kNotUtf8{"a string is not valid UTF-8"};

// Whether `byte` goes into a string as it is: neither a control character, a
// quote or a backslash (which are escaped) nor part of a multi-byte sequence
// (which is checked).
constexpr bool is_plain(unsigned char byte) { return byte >= 0x20 && byte != '"' && byte != '\\' && byte < 0x80; }

// The first byte from `at` on that is not plain, or the size of `text`. Sixteen
// bytes are tested at a time, as names are long and almost always plain.
std::size_t next_special(std::string_view text, std::size_t at) {
  // Compiles to the target's vector instructions (SSE2, NEON) or to plain code.
  using Bytes = signed char __attribute__((vector_size(16)));
  for (; at + sizeof(Bytes) <= text.size(); at += sizeof(Bytes)) {
    Bytes bytes;
    std::memcpy(&bytes, text.data() + at, sizeof bytes);
    // As signed bytes, those from 0x80 on are negative: below 0x20 as well.
    const Bytes special = (bytes < 0x20) | (bytes == '"') | (bytes == '\\');
    std::uint64_t halves[2];
    std::memcpy(halves, &special, sizeof halves);
    if ((halves[0] | halves[1]) != 0) {
      break;
    }
  }
  while (at < text.size() && is_plain(static_cast<unsigned char>(text[at]))) {
    ++at;
  }
  return at;
}

}  // namespace

void append_escape(std::string& out, unsigned char byte) {
  switch (byte) {
    case '\b': out += "\\b"; return;
    case '\t': out += "\\t"; return;
    case '\n': out += "\\n"; return;
    case '\f': out += "\\f"; return;
    case '\r': out += "\\r"; return;
    case '"': out += "\\\""; return;
    case '\\': out += "\\\\"; return;
    default: {
      constexpr std::string_view kHex = "0123456789abcdef";
      out += "\\u00";
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
}

void TextWriter::separate() {
  if (after_value_) {
    out_ += ',';
  }
  after_value_ = true;
}

TextWriter& TextWriter::begin_object() {
  separate();
  out_ += '{';
  after_value_ = false;
  return *this;
}

TextWriter& TextWriter::end_object() {
  out_ += '}';
  after_value_ = true;
  return *this;
}

TextWriter& TextWriter::begin_array() {
  separate();
  out_ += '[';
  after_value_ = false;
  return *this;
}

TextWriter& TextWriter::end_array() {
  out_ += ']';
  after_value_ = true;
  return *this;
}

TextWriter& TextWriter::key(std::string_view key) {
  string(key);
  out_ += ':';
  after_value_ = false;
  return *this;
}

TextWriter& TextWriter::string(std::string_view value) {
  separate();
  out_ += '"';
  std::size_t at = 0;
  while (at < value.size()) {
    const std::size_t special = next_special(value, at);
    out_.append(value.substr(at, special - at));
    at = special;
    if (at == value.size()) {
      break;
    }
    const auto byte = static_cast<unsigned char>(value[at]);
    if (byte < 0x80) {
      append_escape(out_, byte);
      ++at;
      continue;
    }
    // A multi-byte sequence holds no byte below 0x80, so a run of such bytes
    // is valid exactly when it is a whole number of valid sequences.
    std::size_t end = at;
    while (end < value.size() && static_cast<unsigned char>(value[end]) >= 0x80) {
      ++end;
    }
    const std::string_view run = value.substr(at, end - at);
    if (!fault_ && !is_valid_utf8(run)) {
      fault_ = kNotUtf8;
    }
    out_.append(run);
    at = end;
  }
  out_ += '"';
  return *this;
}

TextWriter& TextWriter::u64(std::uint64_t value) {
  separate();
  std::array<char, 20> digits{};
  const auto written = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  out_.append(digits.data(), static_cast<std::size_t>(written.ptr - digits.data()));
  return *this;
}

TextWriter& TextWriter::f64(double value) {
  if (!std::isfinite(value)) {
    return null();
  }
  separate();
  // The tree's own number writer, so that both write every double alike.
  std::array<char, 64> digits{};
  const char* end = nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
  out_.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
  return *this;
}

TextWriter& TextWriter::f32(float value) { return f64(static_cast<double>(value)); }

TextWriter& TextWriter::boolean(bool value) {
  separate();
  out_ += value ? "true" : "false";
  return *this;
}

TextWriter& TextWriter::null() {
  separate();
  out_ += "null";
  return *this;
}

TextWriter& TextWriter::value(const Value& tree) { return compact(to_text(tree)); }

TextWriter& TextWriter::compact(const Result<std::string>& text) {
  separate();
  if (text) {
    out_ += *text;
  } else if (!fault_) {
    fault_ = text.error();
  }
  return *this;
}

Result<std::string> TextWriter::take() && {
  if (fault_) {
    return std::unexpected(std::move(*fault_));
  }
  return std::move(out_);
}

}  // namespace base::json
