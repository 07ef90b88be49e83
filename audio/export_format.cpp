/*
 * Chooses an export format from a file extension. The first overload only settles whether MP3 is
 * on offer and passes everything else to the second, which picks the container. WAV, AIFF and FLAC
 * take their depth from kept_resolution, while the lossy formats get fixed bit rates.
 */
#include "audio/export_format.h"

#include "audio/lame_library.h"

namespace sound_app::audio {
namespace {

// The depths that keep the source's resolution in each lossless container.
struct KeptResolution {
  PcmDepth wav;
  PcmDepth aiff;
  std::uint16_t flac_bits;
};

KeptResolution kept_resolution(bool bits_known, std::uint32_t bits, bool floating_point) {
  // Tested before the bit count, which therefore plays no part for float sources. FLAC stores
  // integers only, hence its 24 bits here.
  if (floating_point) {
    return {PcmDepth::Float32, PcmDepth::Float32, 24};
  }
  if (!bits_known) {
    return {PcmDepth::Int24, PcmDepth::Int24, 24};
  }
  // A 20-bit source gives 24 bits everywhere; a 32-bit one gives Int32 in WAV and 24 bits in AIFF
  // and FLAC; 16 bits or fewer give 16.
  if (bits >= 17) {
    return {bits == 32 ? PcmDepth::Int32 : PcmDepth::Int24, PcmDepth::Int24, 24};
  }
  return {PcmDepth::Int16, PcmDepth::Int16, 16};
}

}  // namespace

std::optional<ExportFormat> ExportFormat::from_extension(std::string_view extension,
                                                         bool bits_known, std::uint32_t bits,
                                                         bool floating_point) {
  // Only an mp3 extension needs the library search.
  const bool mp3_offered = extension == "mp3" && find_lame_library().has_value();
  return from_extension(extension, bits_known, bits, floating_point, mp3_offered);
}

std::optional<ExportFormat> ExportFormat::from_extension(std::string_view extension,
                                                         bool bits_known, std::uint32_t bits,
                                                         bool floating_point, bool mp3_offered) {
  const KeptResolution kept = kept_resolution(bits_known, bits, floating_point);
  if (extension == "wav" || extension == "wave") {
    return ExportFormat{Wav{kept.wav}};
  }
  if (extension == "aif" || extension == "aiff") {
    return ExportFormat{Aiff{kept.aiff}};
  }
  if (extension == "flac") {
    return ExportFormat{Flac{kept.flac_bits}};
  }
  if (extension == "opus") {
    return ExportFormat{Opus{128}};
  }
  if (extension == "mp3") {
    // Without the library the result equals that of an unknown extension.
    return mp3_offered ? std::optional<ExportFormat>(ExportFormat{Mp3{192}}) : std::nullopt;
  }
  if (extension == "m4a") {
    return ExportFormat{Aac{256}};
  }
  return std::nullopt;
}

}  // namespace sound_app::audio
