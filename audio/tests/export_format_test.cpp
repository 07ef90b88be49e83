/*
 * Checks which export format is chosen from a file's extension, bit depth and sample type, and the
 * sizes of the PCM depths.
 */
#include "audio/export_format.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/lame_library.h"

namespace sound_app::audio {
namespace {

using F = ExportFormat;

TEST(ExportFormatTest, FromExtensionKeepsTheSourceResolution) {
  struct Case {
    std::string extension;
    bool bits_known;
    std::uint32_t bits;
    bool floating;
    std::optional<ExportFormat> expected;
  };
  // Depths without a matching format fall back: WAV takes 8 bits up to 16, and 17, 64 or unknown
  // depths to 24. Integer AIFF and FLAC turn 32 bits into 24, while AIFF keeps 32-bit floats.
  // Extensions match in lower case only.
  const std::vector<Case> cases = {
      {"wav", true, 32, false, F{F::Wav{PcmDepth::Int32}}},
      {"aiff", true, 32, false, F{F::Aiff{PcmDepth::Int24}}},
      {"flac", true, 32, true, F{F::Flac{24}}},
      {"wav", true, 8, false, F{F::Wav{PcmDepth::Int16}}},
      {"wav", false, 0, false, F{F::Wav{PcmDepth::Int24}}},
      {"wave", true, 16, false, F{F::Wav{PcmDepth::Int16}}},
      {"wav", true, 17, false, F{F::Wav{PcmDepth::Int24}}},
      {"wav", true, 64, false, F{F::Wav{PcmDepth::Int24}}},
      {"wav", true, 32, true, F{F::Wav{PcmDepth::Float32}}},
      {"aif", true, 32, true, F{F::Aiff{PcmDepth::Float32}}},
      {"aif", true, 24, false, F{F::Aiff{PcmDepth::Int24}}},
      {"flac", true, 16, false, F{F::Flac{16}}},
      {"flac", false, 0, false, F{F::Flac{24}}},
      {"opus", true, 16, false, F{F::Opus{128}}},
      {"m4a", false, 0, false, F{F::Aac{256}}},
      {"aifc", true, 16, false, std::nullopt},
      {"ogg", false, 0, false, std::nullopt},
      {"caf", true, 16, false, std::nullopt},
      {"WAV", true, 16, false, std::nullopt},
      {"", true, 16, false, std::nullopt},
  };
  for (const Case& c : cases) {
    // The last argument says that the MP3 encoder was found; no row here is MP3, so it does not
    // affect the results.
    EXPECT_EQ(F::from_extension(c.extension, c.bits_known, c.bits, c.floating, true), c.expected)
        << c.extension << " " << c.bits;
  }
}

TEST(ExportFormatTest, Mp3OnlyWhileTheEncoderLibraryIsFound) {
  EXPECT_EQ(F::from_extension("mp3", true, 16, false, true), F{F::Mp3{192}});
  EXPECT_EQ(F::from_extension("mp3", false, 0, true, false), std::nullopt);

  // Without the last argument the function looks for the library itself, so the result must agree
  // with a direct search on this machine.
  const std::optional<ExportFormat> searched = F::from_extension("mp3", true, 16, false);
  EXPECT_EQ(searched.has_value(), find_lame_library().has_value());
}

TEST(PcmDepthTest, BitsAndBytes) {
  EXPECT_EQ(bits_of(PcmDepth::Int16), 16u);
  EXPECT_EQ(bits_of(PcmDepth::Int24), 24u);
  EXPECT_EQ(bits_of(PcmDepth::Int32), 32u);
  EXPECT_EQ(bits_of(PcmDepth::Float32), 32u);
  // 24-bit samples are packed into 3 bytes, not padded to 4.
  EXPECT_EQ(bytes_per_sample(PcmDepth::Int24), 3u);
  EXPECT_EQ(bytes_per_sample(PcmDepth::Float32), 4u);
}

}  // namespace
}  // namespace sound_app::audio
