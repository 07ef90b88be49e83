/*
 * Checks the channel count and sample width that a WAV or AIFF head declares, working only on the
 * bytes it is given. The outer signature picks a FormatChunk, which tells the shared chunk walk
 * the byte order and the field positions. Success means no more than that nothing was refused: a
 * head whose format chunk lies beyond the given bytes passes too.
 */
#include "audio/pcm_header.h"

#include <fmt/format.h>

#include <cstring>
#include <string_view>

namespace sound_app::audio {
namespace {

using base::AudioError;

enum class Endian { Little, Big };

// Gives false when the id would run past the end, so it may be asked at offsets that are not yet
// checked.
bool has_id(std::span<const std::uint8_t> bytes, std::size_t offset, std::string_view id) {
  return bytes.size() >= offset + id.size() &&
         std::memcmp(bytes.data() + offset, id.data(), id.size()) == 0;
}

// Checks no bounds: the caller must know that four bytes lie at `offset`. The top byte is made
// unsigned before its shift, as 128 or more would reach the sign bit of an int.
std::uint32_t read_u32(std::span<const std::uint8_t> bytes, std::size_t offset, Endian endian) {
  const std::uint8_t* p = bytes.data() + offset;
  if (endian == Endian::Little) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  return (static_cast<std::uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
}

std::uint16_t read_u16(std::span<const std::uint8_t> bytes, std::size_t offset, Endian endian) {
  const std::uint8_t* p = bytes.data() + offset;
  return endian == Endian::Little ? static_cast<std::uint16_t>(p[0] | (p[1] << 8))
                                  : static_cast<std::uint16_t>((p[0] << 8) | p[1]);
}

std::expected<void, AudioError> check_header_fields(std::uint64_t channels, std::uint64_t bits,
                                                    std::uint64_t max_channels) {
  if (channels == 0 || channels > max_channels) {
    return std::unexpected(AudioError::over_limit(fmt::format("{} channels", channels)));
  }
  if (bits < 1 || bits > 64) {
    return std::unexpected(AudioError::damaged(fmt::format("{} bits per sample", bits)));
  }
  return {};
}

// Where the format fields lie in the body of the format chunk of one family.
struct FormatChunk {
  std::string_view id;
  Endian endian;
  // Each field is two bytes wide, so the later one sets this: 14 + 2 = 16 for WAV, 6 + 2 = 8 for
  // AIFF.
  std::size_t needed;          // body bytes that hold both fields
  std::size_t channels_at;
  std::size_t bits_at;
  std::string_view short_text;
};

constexpr FormatChunk kWavFormat = {"fmt ", Endian::Little, 16, 2, 14, "short format chunk"};
constexpr FormatChunk kAiffFormat = {"COMM", Endian::Big, 8, 0, 6, "short COMM chunk"};

// Walks the chunks from offset 12 while a whole chunk header lies in `head` and
// checks the first format chunk.
std::expected<void, AudioError> walk_chunks(std::span<const std::uint8_t> head,
                                            const FormatChunk& format,
                                            std::uint64_t max_channels) {
  // The first chunk follows the container's id, size and form type of four bytes each. The offset
  // is 64 bits wide so that adding a declared size near 4 GiB cannot wrap it back into the head.
  std::uint64_t offset = 12;
  while (offset + 8 <= head.size()) {
    const std::uint64_t size = read_u32(head, offset + 4, format.endian);
    const std::uint64_t body = offset + 8;
    if (has_id(head, offset, format.id)) {
      // Guards the two field reads below, which do not check for themselves.
      if (body + format.needed > head.size()) {
        return std::unexpected(AudioError::damaged(std::string(format.short_text)));
      }
      return check_header_fields(read_u16(head, body + format.channels_at, format.endian),
                                 read_u16(head, body + format.bits_at, format.endian),
                                 max_channels);
    }
    // Chunks are padded to an even length: one of 5 bytes with its body at 20 puts the next header
    // at 26. A size that leads past the head simply ends the loop.
    offset = body + size + (size & 1);
  }
  return {};
}

}  // namespace

std::expected<void, AudioError> check_pcm_header(std::span<const std::uint8_t> head,
                                                 std::uint64_t max_channels) {
  if (head.size() < 12) {
    return {};
  }
  // Twenty bytes are the 12 of the container plus one chunk header; a shorter WAV head has nothing
  // to walk and passes below.
  if ((has_id(head, 0, "RIFF") || has_id(head, 0, "RF64")) && has_id(head, 8, "WAVE") &&
      head.size() >= 20) {
    return walk_chunks(head, kWavFormat, max_channels);
  }
  if (has_id(head, 0, "FORM") && (has_id(head, 8, "AIFF") || has_id(head, 8, "AIFC"))) {
    return walk_chunks(head, kAiffFormat, max_channels);
  }
  return {};
}

}  // namespace sound_app::audio
