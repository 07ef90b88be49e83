/*
 * Decodes strict base64 with libsodium and returns no bytes at all unless the whole text was
 * valid.
 */
#include "shell/update/base64.h"

#include <sodium.h>

namespace shell::update {

std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text) {
  // Three bytes for each four characters and three spare for a remainder: 8 characters get room
  // for 9 bytes and decode to at most 6.
  std::vector<std::uint8_t> bytes(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  const char* end = nullptr;
  // Given an `end` pointer, libsodium reports success even when it stops at a foreign character,
  // so `end` must also be compared with the end of the text.
  if (sodium_base642bin(bytes.data(), bytes.size(), text.data(), text.size(), nullptr, &length, &end,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      end != text.data() + text.size()) {
    return std::nullopt;
  }
  bytes.resize(length);
  return bytes;
}

}  // namespace shell::update
