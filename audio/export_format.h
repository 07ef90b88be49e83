#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <variant>

namespace sound_app::audio {

// The sample encoding of uncompressed PCM; the code is the enumerator's value.
enum class PcmDepth : std::uint8_t { Int16 = 0, Int24 = 1, Int32 = 2, Float32 = 3 };

// Bits per sample in the file: 16, 24 or 32.
constexpr std::uint32_t bits_of(PcmDepth depth) {
  return depth == PcmDepth::Float32 ? 32 : 16 + 8 * static_cast<std::uint32_t>(depth);
}
constexpr std::uint32_t bytes_per_sample(PcmDepth depth) { return bits_of(depth) / 8; }

// How a buffer is written to an audio file: the container and codec with its
// sample depth or bit rate.
struct ExportFormat {
  struct Wav {
    PcmDepth depth;
    bool operator==(const Wav&) const = default;
  };
  struct Aiff {
    PcmDepth depth;
    bool operator==(const Aiff&) const = default;
  };
  struct Flac {
    std::uint16_t bits;
    bool operator==(const Flac&) const = default;
  };
  struct Opus {
    std::uint32_t kbps;
    bool operator==(const Opus&) const = default;
  };
  struct Mp3 {
    std::uint32_t kbps;
    bool operator==(const Mp3&) const = default;
  };
  struct Aac {
    std::uint32_t kbps;
    bool operator==(const Aac&) const = default;
  };

  std::variant<Wav, Aiff, Flac, Opus, Mp3, Aac> value;

  // The format in which a file with this extension (lower-case, without the
  // dot, compared byte for byte) is written so that the source's resolution
  // is kept. MP3 is offered only while find_lame_library finds the library.
  static std::optional<ExportFormat> from_extension(std::string_view extension, bool bits_known,
                                                    std::uint32_t bits, bool floating_point);
  // The same with the MP3 decision given instead of searched for.
  static std::optional<ExportFormat> from_extension(std::string_view extension, bool bits_known,
                                                    std::uint32_t bits, bool floating_point,
                                                    bool mp3_offered);

  bool operator==(const ExportFormat&) const = default;
};

}  // namespace sound_app::audio
