/*
 * Checks and repairs UTF-8. Both utf8_lossy and is_valid_utf8 walk the text by asking
 * valid_sequence_length what it begins with, a valid character or an invalid prefix, and dropping
 * that many bytes. The answer is at least one byte either way, so the walk ends. is_valid_utf8
 * first skips ASCII runs with ascii_prefix_length, which tests eight bytes at once.
 */
#include "base/utf8_lossy.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace base {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

// The length of the valid sequence at the start of `bytes`, or 0 with
// `invalid_length` set to the maximal invalid prefix (at least 1 byte).
std::size_t valid_sequence_length(std::string_view bytes, std::size_t& invalid_length) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
  // The first byte is read unchecked, so callers must not pass empty text.
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    return 1;
  }
  std::size_t length = 0;
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  // C0 and C1 are left out because they could only begin overlong forms, and leads above F4 would
  // exceed U+10FFFF.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // Four leads narrow the second byte: after E0 and F0 a lower one would be overlong, after ED a
    // higher one would be a surrogate, and after F4 a higher one would pass U+10FFFF.
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    invalid_length = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char low = i == 1 ? second_low : 0x80;
    const unsigned char high = i == 1 ? second_high : 0xBF;
    if (i >= bytes.size() || byte(i) < low || byte(i) > high) {
      // The byte that fails is not counted, as it may start the next character: E2 82 'z' gives 2
      // here, and 'z' survives behind one U+FFFD.
      invalid_length = i;
      return 0;
    }
  }
  return length;
}

}  // namespace

std::string utf8_lossy(std::string_view bytes) {
  std::string text;
  // Enough for valid text; a replacement takes three bytes, so damaged text may grow beyond it.
  text.reserve(bytes.size());
  while (!bytes.empty()) {
    std::size_t invalid_length = 0;
    const std::size_t valid_length = valid_sequence_length(bytes, invalid_length);
    if (valid_length > 0) {
      text.append(bytes.substr(0, valid_length));
      bytes.remove_prefix(valid_length);
    } else {
      text.append(kReplacement);
      bytes.remove_prefix(invalid_length);
    }
  }
  return text;
}

std::size_t ascii_prefix_length(std::string_view bytes) {
  constexpr std::uint64_t kHighBits = 0x8080808080808080;
  std::size_t at = 0;
  for (std::uint64_t word = 0; at + sizeof word <= bytes.size(); at += sizeof word) {
    // Copying avoids an unaligned read, and the mask treats all bytes alike, so byte order does
    // not matter.
    std::memcpy(&word, bytes.data() + at, sizeof word);
    if ((word & kHighBits) != 0) {
      break;
    }
  }
  // Finds the exact end inside the word that stopped the loop above, or walks the last bytes that
  // fill no word.
  while (at < bytes.size() && static_cast<unsigned char>(bytes[at]) < 0x80) {
    ++at;
  }
  return at;
}

bool is_valid_utf8(std::string_view bytes) {
  while (!bytes.empty()) {
    bytes.remove_prefix(ascii_prefix_length(bytes));
    if (bytes.empty()) {
      return true;
    }
    std::size_t invalid_length = 0;
    const std::size_t valid_length = valid_sequence_length(bytes, invalid_length);
    if (valid_length == 0) {
      return false;
    }
    bytes.remove_prefix(valid_length);
  }
  return true;
}

}  // namespace base
