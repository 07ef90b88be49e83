#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace shell::update {

// The bytes of `text` in the standard base64 alphabet (RFC 4648: letters, digits, "+", "/")
// with "=" padding where due, no stray bits and nothing ignored; none for any other text.
std::optional<std::vector<std::uint8_t>> decode_base64(std::string_view text);

}  // namespace shell::update
