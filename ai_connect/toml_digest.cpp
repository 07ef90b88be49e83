/*
 * Writes a parsed TOML tree as a flat string of tagged bytes that stands for its keys, types and
 * values. The walk starts at the root table and goes down through node(), which picks the tag and
 * the writer for each value. The writers append to one buffer, which is moved out at the end.
 */
#include "ai_connect/toml_digest.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>

namespace sound_app::ai_connect {

namespace {

// Every item starts with a tag, and every text, table and array with its length, so that no
// two different documents write the same bytes.
class DigestWriter {
 public:
  std::string take() && { return std::move(out_); }

  // toml::table iterates in key order, not file order, so the same members written in another
  // order give the same bytes.
  void table(const toml::table& table) {
    out_ += 'T';
    count(table.size());
    for (auto&& [key, node] : table) {
      text(key.str());
      this->node(node);
    }
  }

 private:
  // Seven bits a byte, the last byte without its high bit.
  void count(std::uint64_t value) {
    // 300 becomes 0xAC 0x02: the low seven bits with the high bit set, then 300 >> 7 = 2.
    while (value >= 0x80) {
      out_ += static_cast<char>(value | 0x80);
      value >>= 7;
    }
    out_ += static_cast<char>(value);
  }

  void integer(std::int64_t value) {
    const auto bits = static_cast<std::uint64_t>(value);
    // Small negatives stay short: -1 becomes 1, 1 becomes 2 and -3 becomes 5. The shift is
    // unsigned, so the lowest value does not overflow.
    count(value < 0 ? ~(bits << 1) : bits << 1);
  }

  template <class Number>
  void number(Number value) {
    char bytes[sizeof(Number)];
    // The bytes are in the machine's own order, so digests from machines of different byte order
    // can differ.
    std::memcpy(bytes, &value, sizeof(Number));
    out_.append(bytes, sizeof(Number));
  }

  void text(std::string_view text) {
    count(text.size());
    out_.append(text);
  }

  void array(const toml::array& array) {
    out_ += 'A';
    count(array.size());
    for (const toml::node& element : array) {
      node(element);
    }
  }

  // As toml++ compares them: every NaN is equal to every other, and -0.0 equals 0.0.
  void floating(double value) {
    // NaN has many bit patterns, and the byte copy in number() would tell them apart.
    if (std::isnan(value)) {
      out_ += 'N';
      return;
    }
    out_ += 'F';
    number(value == 0.0 ? 0.0 : value);
  }

  void date(const toml::date& date) {
    number(date.year);
    number(date.month);
    number(date.day);
  }

  void time(const toml::time& time) {
    number(time.hour);
    number(time.minute);
    number(time.second);
    number(time.nanosecond);
  }

  void node(const toml::node& node) {
    node.visit([this](const auto& item) {
      using Item = std::remove_cvref_t<decltype(item)>;
      if constexpr (std::is_same_v<Item, toml::table>) {
        table(item);
      } else if constexpr (std::is_same_v<Item, toml::array>) {
        array(item);
      } else if constexpr (std::is_same_v<Item, toml::value<std::string>>) {
        out_ += 'S';
        text(item.get());
      } else if constexpr (std::is_same_v<Item, toml::value<std::int64_t>>) {
        out_ += 'I';
        integer(item.get());
      } else if constexpr (std::is_same_v<Item, toml::value<double>>) {
        floating(item.get());
      } else if constexpr (std::is_same_v<Item, toml::value<bool>>) {
        out_ += item.get() ? 'Y' : 'O';
      } else if constexpr (std::is_same_v<Item, toml::value<toml::date>>) {
        out_ += 'D';
        date(item.get());
      } else if constexpr (std::is_same_v<Item, toml::value<toml::time>>) {
        out_ += 'H';
        time(item.get());
      } else {
        // Another type of node stops the build here instead of being written as a date-time.
        static_assert(std::is_same_v<Item, toml::value<toml::date_time>>);
        const toml::date_time& moment = item.get();
        // A local date-time and one with a zero offset get different tags.
        out_ += moment.offset ? 'Z' : 'L';
        date(moment.date);
        time(moment.time);
        if (moment.offset) {
          number(moment.offset->minutes);
        }
      }
    });
  }

  std::string out_;
};

}  // namespace

std::string toml_digest(const toml::table& document) {
  DigestWriter writer;
  writer.table(document);
  return std::move(writer).take();
}

}  // namespace sound_app::ai_connect
