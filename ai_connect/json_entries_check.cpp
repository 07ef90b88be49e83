#include "ai_connect/json_entries_check.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "base/utf8_lossy.h"

namespace sound_app::ai_connect {

namespace {

// A number whose integer digits and exponent add up to at most this is below 1e300, well inside
// a double's range: nlohmann refuses numbers that overflow a double, so larger ones are left
// to it, as are exponents of more digits than the second constant.
constexpr long kLargestSureMagnitude = 300;
constexpr std::size_t kLongestSureExponent = 4;

// Strings of settings files can be long: their plain runs are looked at eight bytes at a time,
// each byte of a word marked by its high bit.
constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighBits = kOnes * 0x80;

// The high bit of every byte of `word` below `bound` (at most 0x80). A byte's mark can be
// wrong only above a right one: the borrow that makes it comes from a lower marked byte.
constexpr std::uint64_t bytes_below(std::uint64_t word, unsigned char bound) {
  return (word - kOnes * bound) & ~word & kHighBits;
}

// The high bit of every byte of `word` equal to `byte`, wrong only above a right one.
constexpr std::uint64_t bytes_equal(std::uint64_t word, unsigned char byte) {
  return bytes_below(word ^ (kOnes * byte), 1);
}

// The bytes that end the plain run of a string: quotes, backslashes, control characters and the
// bytes that are not ASCII.
constexpr std::array<bool, 256> kStringStops = [] {
  std::array<bool, 256> stops{};
  for (std::size_t byte = 0; byte < stops.size(); ++byte) {
    stops[byte] = byte < 0x20 || byte >= 0x80 || byte == '"' || byte == '\\';
  }
  return stops;
}();

// The first position at or after `at` that ends a string's plain run, or the text's end. On
// little-endian machines the lowest mark of a word is the first such byte; elsewhere the word
// is searched a byte at a time.
std::size_t plain_run_end(std::string_view text, std::size_t at) {
  for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    const std::uint64_t stops =
        bytes_below(word, 0x20) | (word & kHighBits) | bytes_equal(word, '"') | bytes_equal(word, '\\');
    if (stops != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return at + static_cast<std::size_t>(std::countr_zero(stops)) / 8;
      }
      break;
    }
  }
  while (at < text.size() && !kStringStops[static_cast<unsigned char>(text[at])]) {
    ++at;
  }
  return at;
}

bool is_json_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// Runs of white space are short, an indentation at most: a byte at a time.
std::size_t space_end(std::string_view text, std::size_t at) {
  while (at < text.size() && is_json_space(text[at])) {
    ++at;
  }
  return at;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

int hex_digit(char c) {
  if (is_digit(c)) {
    return c - '0';
  }
  const char lower = static_cast<char>(c | 0x20);
  return lower >= 'a' && lower <= 'f' ? lower - 'a' + 10 : -1;
}

class Scanner {
 public:
  explicit Scanner(std::string_view text) : text_(text) {}

  bool at_end() const { return at_ == text_.size(); }
  std::size_t at() const { return at_; }
  // False once a form was read whose verdict is left to nlohmann.
  bool sure() const { return sure_; }
  // The literal of the last key read, quotes included.
  std::string_view last_key() const { return last_key_; }

  // Takes `c` when it comes next. At the end there is nothing to take.
  bool take(char c) {
    if (at_ == text_.size() || text_[at_] != c) {
      return false;
    }
    ++at_;
    return true;
  }

  void skip_space() { at_ = space_end(text_, at_); }

  // A member's key and its colon, with the white space before and after each.
  bool key() {
    skip_space();
    const std::size_t start = at_;
    if (!string()) {
      return false;
    }
    last_key_ = text_.substr(start, at_ - start);
    skip_space();
    if (!take(':')) {
      return false;
    }
    skip_space();
    return true;
  }

  // A string, a number or a literal.
  bool scalar() {
    if (at_ == text_.size()) {
      return false;
    }
    switch (text_[at_]) {
      case '"': return string();
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      default: return number();
    }
  }

 private:
  bool literal(std::string_view word) {
    if (!text_.substr(at_).starts_with(word)) {
      return false;
    }
    at_ += word.size();
    return true;
  }

  bool string() {
    if (!take('"')) {
      return false;
    }
    const std::size_t start = at_;
    bool ascii = true;
    for (at_ = plain_run_end(text_, at_); at_ < text_.size() && text_[at_] != '"'; at_ = plain_run_end(text_, at_)) {
      const auto byte = static_cast<unsigned char>(text_[at_]);
      if (byte == '\\') {
        if (!escape()) {
          return false;
        }
      } else if (byte < 0x20) {
        return false;
      } else {
        ascii = false;
        ++at_;
      }
    }
    if (at_ == text_.size()) {
      return false;
    }
    const std::string_view content = text_.substr(start, at_ - start);
    ++at_;
    return ascii || base::is_valid_utf8(content);
  }

  // The escape at the backslash here. An escaped surrogate is left to nlohmann, which pairs
  // them by its own rules.
  bool escape() {
    const std::string_view rest = text_.substr(at_ + 1);
    if (rest.empty()) {
      return false;
    }
    if (rest.front() != 'u') {
      at_ += 2;
      return std::string_view("\"\\/bfnrt").find(rest.front()) != std::string_view::npos;
    }
    if (rest.size() < 5) {
      return false;
    }
    int code = 0;
    for (const char c : rest.substr(1, 4)) {
      const int digit = hex_digit(c);
      if (digit < 0) {
        return false;
      }
      code = code * 16 + digit;
    }
    at_ += 6;
    sure_ = sure_ && (code < 0xD800 || code > 0xDFFF);
    return true;
  }

  // The digits here, and how many there were.
  std::size_t digits() {
    const std::size_t start = at_;
    while (at_ < text_.size() && is_digit(text_[at_])) {
      ++at_;
    }
    return at_ - start;
  }

  bool number() {
    take('-');
    // A leading zero stands alone; what follows it is no part of the number.
    long magnitude = take('0') ? 1 : static_cast<long>(digits());
    if (magnitude == 0) {
      return false;
    }
    if (take('.') && digits() == 0) {
      return false;
    }
    if (take('e') || take('E')) {
      const bool negative = take('-');
      if (!negative) {
        take('+');
      }
      const std::size_t start = at_;
      const std::size_t count = digits();
      if (count == 0) {
        return false;
      }
      if (count > kLongestSureExponent) {
        sure_ = false;
        return true;
      }
      long exponent = 0;
      for (const char c : text_.substr(start, count)) {
        exponent = exponent * 10 + (c - '0');
      }
      magnitude += negative ? -exponent : exponent;
    }
    sure_ = sure_ && magnitude <= kLargestSureMagnitude;
    return true;
  }

  std::string_view text_;
  std::size_t at_ = 0;
  bool sure_ = true;
  std::string_view last_key_;
};

// Accepts every event: the parse only checks that the text is strict JSON, and keeps the first
// fault's description without the input that nlohmann quotes in it.
class StrictCheck final : public nlohmann::json_sax<nlohmann::json> {
 public:
  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& error) override {
    fault_ = without_quoted_input(error.what());
    return false;
  }

  const std::string& fault() const { return fault_; }

 private:
  // "[json.exception.parse_error.101] parse error at line 2, column 3: syntax error … - …; last
  // read: '…'; expected …" becomes "syntax error … - … at line 2, column 3".
  static std::string without_quoted_input(std::string_view what) {
    constexpr std::string_view kAt = "parse error at ";
    std::string_view place;
    if (const std::size_t at = what.find(kAt); at != std::string_view::npos) {
      what.remove_prefix(at + kAt.size());
      const std::size_t colon = what.find(": ");
      place = what.substr(0, colon);
      what.remove_prefix(colon == std::string_view::npos ? what.size() : colon + 2);
    }
    if (const std::size_t quoted = what.find("; last read: "); quoted != std::string_view::npos) {
      what = what.substr(0, quoted);
    }
    return place.empty() ? std::string(what) : fmt::format("{} at {}", what, place);
  }

  std::string fault_;
};

}  // namespace

JsonScan scan_json(std::string_view text) {
  Scanner in(text);
  JsonScan scan;
  // The closing bracket of each object or array begun and not yet ended.
  std::vector<char> open;
  // The key of the top-level member whose value is being read and where that value begins.
  struct Pending {
    std::string_view key;
    std::size_t value = 0;
  };
  std::optional<Pending> pending;
  const auto key_read = [&] {
    if (open.size() == 1) {
      pending = Pending{in.last_key(), in.at()};
    }
  };
  // The value that ends here stands inside open.size() objects and arrays.
  const auto value_read = [&] {
    if (open.size() != 1 || !pending) {
      return;
    }
    const Pending member = *std::exchange(pending, std::nullopt);
    scan.members.push_back({member.key, text.substr(member.value, in.at() - member.value)});
  };
  while (true) {
    // A value: a scalar, an empty object or array, or the beginning of one that holds more.
    in.skip_space();
    if (in.take('{')) {
      in.skip_space();
      if (!in.take('}')) {
        open.push_back('}');
        if (!in.key()) {
          return scan;
        }
        key_read();
        continue;
      }
    } else if (in.take('[')) {
      in.skip_space();
      if (!in.take(']')) {
        open.push_back(']');
        continue;
      }
    } else if (!in.scalar()) {
      return scan;
    }
    // After a whole value: end what ends here, then go on with the next member or element.
    while (true) {
      value_read();
      in.skip_space();
      if (open.empty()) {
        scan.whole = true;
        scan.sure = in.at_end() && in.sure();
        return scan;
      }
      if (in.take(',')) {
        if (open.back() == '}') {
          if (!in.key()) {
            return scan;
          }
          key_read();
        }
        break;
      }
      if (!in.take(open.back())) {
        return scan;
      }
      open.pop_back();
    }
  }
}

std::expected<JsonScan, std::string> scan_strict_json(std::string_view text) {
  JsonScan scan = scan_json(text);
  if (scan.sure) {
    return scan;
  }
  StrictCheck check;
  if (!nlohmann::json::sax_parse(text, &check, nlohmann::json::input_format_t::json, true, false)) {
    return std::unexpected(check.fault());
  }
  return scan;
}

}  // namespace sound_app::ai_connect
