#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace sound_app::audio {

// Appends a RIFF chunk: the four-character code, the unpadded data length as
// a little-endian u32, the data and one zero byte when the length is odd.
void write_chunk(std::vector<std::uint8_t>& out, std::string_view code,
                 std::span<const std::uint8_t> data);

// The text's UTF-8 bytes without zero bytes, then one zero byte.
std::vector<std::uint8_t> zero_terminated_text(std::string_view text);

}  // namespace sound_app::audio
