/*
 * Encodes RIFF chunks and their strings into byte vectors; nested lists come from building the
 * inner chunks in one vector and passing it as data.
 */
#include "audio/export/riff_chunk.h"

#include "audio/export/byte_fields.h"

namespace sound_app::audio {

void write_chunk(std::vector<std::uint8_t>& out, std::string_view code,
                 std::span<const std::uint8_t> data) {
  put_text(out, code);
  put_u32_le(out, static_cast<std::uint32_t>(data.size()));
  // The data must not view the output vector itself, as growing it could invalidate the view.
  out.insert(out.end(), data.begin(), data.end());
  if (data.size() % 2 == 1) {
    out.push_back(0);
  }
}

std::vector<std::uint8_t> zero_terminated_text(std::string_view text) {
  std::vector<std::uint8_t> bytes;
  bytes.reserve(text.size() + 1);
  for (const char c : text) {
    if (c != '\0') {
      bytes.push_back(static_cast<std::uint8_t>(c));
    }
  }
  bytes.push_back(0);
  return bytes;
}

}  // namespace sound_app::audio
