#pragma once

// Builds RIFF/WAVE and FORM/AIFF files byte by byte, so tests can make the
// exact chunk layouts (short, oversized, odd-sized, truncated) they need.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sound_app::audio::testing {

using Bytes = std::vector<std::uint8_t>;

class ByteWriter {
 public:
  explicit ByteWriter(bool big_endian = false) : big_endian_(big_endian) {}

  ByteWriter& id(std::string_view four) {
    bytes_.insert(bytes_.end(), four.begin(), four.end());
    return *this;
  }
  ByteWriter& u16(std::uint16_t value) { return integer(value, 2); }
  ByteWriter& u32(std::uint32_t value) { return integer(value, 4); }
  ByteWriter& text(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  ByteWriter& raw(const Bytes& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  ByteWriter& zeros(std::size_t count) {
    bytes_.insert(bytes_.end(), count, 0);
    return *this;
  }
  // A chunk: identifier, size (the body's own unless given) and the body with
  // its pad byte when the body is odd.
  ByteWriter& chunk(std::string_view four, const Bytes& body,
                    std::optional<std::uint32_t> declared_size = std::nullopt) {
    id(four).u32(declared_size.value_or(static_cast<std::uint32_t>(body.size())));
    raw(body);
    if (body.size() % 2 == 1) {
      bytes_.push_back(0);
    }
    return *this;
  }

  const Bytes& bytes() const { return bytes_; }
  Bytes take() { return std::move(bytes_); }

 private:
  ByteWriter& integer(std::uint32_t value, int width) {
    for (int i = 0; i < width; ++i) {
      const int shift = big_endian_ ? (width - 1 - i) * 8 : i * 8;
      bytes_.push_back(static_cast<std::uint8_t>(value >> shift));
    }
    return *this;
  }

  bool big_endian_;
  Bytes bytes_;
};

// The body of a PCM "fmt " chunk.
inline Bytes wav_format_body(std::uint16_t channels, std::uint32_t rate, std::uint16_t bits,
                             std::uint16_t format_tag = 1) {
  const std::uint16_t block = static_cast<std::uint16_t>(channels * ((bits + 7) / 8));
  return ByteWriter().u16(format_tag).u16(channels).u32(rate).u32(rate * block).u16(block).u16(bits).take();
}

// A RIFF (or RF64) WAVE file from its chunks; the RIFF size is the true one.
inline Bytes wav_file(const Bytes& chunks, std::string_view magic = "RIFF") {
  return ByteWriter().id(magic).u32(static_cast<std::uint32_t>(chunks.size() + 4)).id("WAVE").raw(chunks).take();
}

// A playable 16-bit PCM WAV file of `frames` frames of silence plus extra chunks.
inline Bytes silent_wav(std::uint16_t channels, std::uint32_t rate, std::uint32_t frames,
                        const Bytes& extra_chunks = {}) {
  ByteWriter chunks;
  chunks.chunk("fmt ", wav_format_body(channels, rate, 16));
  chunks.raw(extra_chunks);
  chunks.chunk("data", Bytes(static_cast<std::size_t>(frames) * channels * 2, 0));
  return wav_file(chunks.bytes());
}

// A FORM AIFF (or AIFC) file from its big-endian chunks.
inline Bytes aiff_file(const Bytes& chunks, std::string_view form = "AIFF") {
  return ByteWriter(true).id("FORM").u32(static_cast<std::uint32_t>(chunks.size() + 4)).id(form).raw(chunks).take();
}

}  // namespace sound_app::audio::testing
