/*
 * Maps the parser's places to byte offsets and writes TOML keys, strings and fault messages. A
 * LineIndex scans the text once when built; its lookups then work from the recorded line starts.
 * It keeps a view, not a copy, so the text must outlive it. The free functions hold no state, and
 * toml_key falls back on toml_basic_string for keys that need quotes.
 */
#include "ai_connect/toml_entry_text.h"

#include <fmt/format.h>

#include <algorithm>

#include "base/utf8_lossy.h"

namespace sound_app::ai_connect {

LineIndex::LineIndex(std::string_view text) : text_(text) {
  starts_.push_back(0);
  for (std::size_t at = text.find('\n'); at != std::string_view::npos; at = text.find('\n', at + 1)) {
    // "a\nb" gives the starts 0 and 2. A text that ends in a newline gets a last, empty line that
    // starts at the text's size.
    starts_.push_back(at + 1);
  }
  ascii_.assign(starts_.size(), true);
  for (std::size_t at = base::ascii_prefix_length(text); at < text.size();
       at += 1 + base::ascii_prefix_length(text.substr(at + 1))) {
    // upper_bound finds the first start beyond the byte, so the line before it holds the byte:
    // with starts 0 and 5, byte 6 belongs to index 1.
    ascii_[static_cast<std::size_t>(std::upper_bound(starts_.begin(), starts_.end(), at) - starts_.begin()) - 1] = false;
  }
}

std::optional<std::size_t> LineIndex::offset(const toml::source_position& place) const {
  if (place.line == 0 || place.column == 0 || place.line > starts_.size()) {
    return std::nullopt;
  }
  std::size_t at = starts_[place.line - 1];
  if (ascii_[place.line - 1]) {
    // A column is a byte here; the place may stand on the line's end but not beyond it.
    const std::size_t end = place.line < starts_.size() ? starts_[place.line] - 1 : text_.size();
    at += place.column - 1;
    return at <= end ? std::optional(at) : std::nullopt;
  }
  // Each step passes one character: its first byte, then the continuation bytes (10xxxxxx) after
  // it. In "é=1" column 2 is therefore offset 2. A newline may be reached but not passed.
  for (toml::source_index column = 1; column < place.column; ++column) {
    if (at >= text_.size() || text_[at] == '\n') {
      return std::nullopt;
    }
    ++at;
    while (at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80) {
      ++at;
    }
  }
  // The loop never stops on a continuation byte, so this catches column 1 of a line that begins
  // with one.
  if (at > text_.size() || (at < text_.size() && (static_cast<unsigned char>(text_[at]) & 0xC0) == 0x80)) {
    return std::nullopt;
  }
  return at;
}

std::size_t LineIndex::line_start_of(std::size_t at) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), at);
  // The first start is 0, so upper_bound never returns begin() and stepping back is valid.
  return *std::prev(after);
}

std::size_t LineIndex::next_line_start(std::size_t at) const {
  const auto after = std::upper_bound(starts_.begin(), starts_.end(), at);
  return after == starts_.end() ? text_.size() : *after;
}

std::string line_ending_of(std::string_view text) {
  const std::size_t newline = text.find('\n');
  return newline != std::string_view::npos && newline > 0 && text[newline - 1] == '\r' ? "\r\n" : "\n";
}

std::string toml_key(std::string_view key) {
  // An empty key must be quoted. So must "a.b", which written bare would be a dotted path of two
  // keys.
  const bool bare = !key.empty() && std::all_of(key.begin(), key.end(), [](char c) {
    return c == '-' || c == '_' || (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
  });
  return bare ? std::string(key) : toml_basic_string(key);
}

std::string toml_basic_string(std::string_view text) {
  std::string out = "\"";
  for (const char c : text) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\b': out += "\\b"; break;
      case '\t': out += "\\t"; break;
      case '\n': out += "\\n"; break;
      case '\f': out += "\\f"; break;
      case '\r': out += "\\r"; break;
      default:
        // Without the cast, UTF-8 bytes above 0x7F would be negative where char is signed and
        // would be escaped one by one.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
          out += fmt::format("\\u{:04X}", static_cast<unsigned>(static_cast<unsigned char>(c)));
        } else {
          out += c;
        }
    }
  }
  out += '"';
  return out;
}

std::string describe_toml_fault(std::string_view description, std::size_t line, std::size_t column) {
  // The parser quotes what it expected ("expected ']'") and what it found ("saw 'x'"); only the
  // former is its own text.
  std::string kind;
  for (std::size_t at = 0; at < description.size(); ++at) {
    if (description[at] != '\'') {
      kind += description[at];
      continue;
    }
    const std::size_t close = description.find('\'', at + 1);
    // A quote that is never closed takes the rest of the description with it, so none of the
    // quoted text gets through.
    const std::size_t end = close == std::string_view::npos ? description.size() : close + 1;
    if (std::string_view(kind).ends_with("expected ")) {
      kind.append(description.substr(at, end - at));
    } else {
      while (!kind.empty() && kind.back() == ' ') {
        kind.pop_back();
      }
      // For "expected ']', saw 'x'" the space goes first, then " saw", then the comma below, which
      // leaves "expected ']'".
      if (std::string_view(kind).ends_with(" saw")) {
        kind.resize(kind.size() - 4);
      }
      while (!kind.empty() && (kind.back() == ',' || kind.back() == ' ' || kind.back() == ':')) {
        kind.pop_back();
      }
    }
    // The loop's own increment then moves on to the byte after the closing quote.
    at = end - 1;
  }
  return fmt::format("{} at line {}, column {}", kind, line, column);
}

}  // namespace sound_app::ai_connect
