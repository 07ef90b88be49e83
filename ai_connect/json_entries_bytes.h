#pragma once

// Finding the next of a few bytes in settings texts of several MiB, eight bytes at a time: a
// word's bytes are marked by their high bits with carry-free arithmetic, and most words of a
// long string or nested value hold none of the bytes looked for.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace sound_app::ai_connect::json_bytes {

inline constexpr std::uint64_t kOnes = 0x0101010101010101;
inline constexpr std::uint64_t kHighBits = kOnes * 0x80;

// The high bit of every byte of `word` below `bound` (at most 0x80). A byte's mark can be
// wrong only above a right one: the borrow that makes it comes from a lower marked byte.
constexpr std::uint64_t bytes_below(std::uint64_t word, unsigned char bound) {
  return (word - kOnes * bound) & ~word & kHighBits;
}

// The high bit of every byte of `word` equal to `byte`, wrong only above a right one.
constexpr std::uint64_t bytes_equal(std::uint64_t word, unsigned char byte) {
  return bytes_below(word ^ (kOnes * byte), 1);
}

// A table of the bytes looked for, for the bytes the words do not cover.
using ByteTable = std::array<bool, 256>;

constexpr ByteTable byte_table(std::string_view bytes) {
  ByteTable table{};
  for (const char c : bytes) {
    table[static_cast<unsigned char>(c)] = true;
  }
  return table;
}

// The first position at or after `at` whose byte is in `table`, or the text's end. `marks`
// marks a word's bytes that are in the table as the functions above do; on little-endian
// machines the lowest mark is the first such byte, elsewhere the word is searched by the table.
template <class Marks>
std::size_t next_in(std::string_view text, std::size_t at, const ByteTable& table, Marks marks) {
  for (std::uint64_t word = 0; at + sizeof word <= text.size(); at += sizeof word) {
    std::memcpy(&word, text.data() + at, sizeof word);
    if (const std::uint64_t found = marks(word); found != 0) {
      if constexpr (std::endian::native == std::endian::little) {
        return at + static_cast<std::size_t>(std::countr_zero(found)) / 8;
      }
      break;
    }
  }
  while (at < text.size() && !table[static_cast<unsigned char>(text[at])]) {
    ++at;
  }
  return at;
}

constexpr bool is_json_space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// The first position at or after `at` that is not JSON white space, or the text's end. Runs are
// short (an indentation at most), so a byte at a time.
inline std::size_t skip_space(std::string_view text, std::size_t at) {
  while (at < text.size() && is_json_space(text[at])) {
    ++at;
  }
  return at;
}

}  // namespace sound_app::ai_connect::json_bytes
