#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "audio/decode.h"
#include "audio/tests/peer_fixtures.h"
#include "audio/tests/temp_folder.h"
#include "base/testing/peer_tool.h"

namespace sound_app::audio {
namespace {

using testing::ffmpeg_convert;
using testing::ffmpeg_decode_f32;
using testing::ffmpeg_make;
using testing::run_quietly;
using testing::shell_quote;
using testing::TempFolder;

constexpr const char* kStereo = "aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t):s=44100:d=1";
constexpr const char* kThree =
    "aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t)|0.1*sin(2*PI*880*t):s=48000:d=1";

struct FormatCase {
  const char* name;  // file name; its extension picks the container
  const char* source;
  const char* options;
  const char* codec;
  std::size_t channels;
  std::uint32_t rate;
  std::optional<std::size_t> frames;  // exact frames where the format keeps them
  std::optional<std::uint32_t> bits;
  const char* oracle_input_options = "";
};

const std::vector<FormatCase>& format_cases() {
  static const std::vector<FormatCase> cases = {
      {"u8.wav", kStereo, "-c:a pcm_u8", "pcm_u8", 2, 44100, 44100, 8},
      {"s16.wav", kStereo, "-c:a pcm_s16le", "pcm_s16le", 2, 44100, 44100, 16},
      {"s24.wav", kStereo, "-c:a pcm_s24le", "pcm_s24le", 2, 44100, 44100, 24},
      {"s32.wav", kStereo, "-c:a pcm_s32le", "pcm_s32le", 2, 44100, 44100, 32},
      {"f32.wav", kStereo, "-c:a pcm_f32le", "pcm_f32le", 2, 44100, 44100, 32},
      {"f64.wav", kStereo, "-c:a pcm_f64le", "pcm_f64le", 2, 44100, 44100, 64},
      {"three.wav", kThree, "-c:a pcm_s16le", "pcm_s16le", 3, 48000, 48000, 16},
      {"ima.wav", kStereo, "-c:a adpcm_ima_wav", "adpcm_ima_wav", 2, 44100, std::nullopt, 4},
      {"rf64.wav", kStereo, "-c:a pcm_s16le -rf64 always", "pcm_s16le", 2, 44100, 44100, 16},
      {"s16.aiff", kStereo, "-c:a pcm_s16be", "pcm_s16be", 2, 44100, 44100, 16},
      {"f32.aifc", kStereo, "-c:a pcm_f32be -f aiff", "pcm_f32be", 2, 44100, 44100, 32},
      {"s16.caf", kStereo, "-c:a pcm_s16le", "pcm_s16le", 2, 44100, 44100, 16},
      {"s16.flac", kStereo, "-c:a flac -sample_fmt s16", "flac", 2, 44100, 44100, 16},
      {"s24.flac", kStereo, "-c:a flac -sample_fmt s32 -bits_per_raw_sample 24", "flac", 2, 44100,
       44100, 24},
      {"flac.oga", kStereo, "-c:a flac -sample_fmt s16 -f ogg", "flac", 2, 44100, 44100, 16},
      {"lame.mp3", kStereo, "-c:a libmp3lame -b:a 192k", "mp3float", 2, 44100, std::nullopt,
       std::nullopt},
      {"vorbis.ogg", kStereo, "-c:a libvorbis", "vorbis", 2, 44100, std::nullopt, std::nullopt},
      {"ogg.opus", kStereo, "-c:a libopus -b:a 96k", "opus", 2, 48000, 48000, std::nullopt,
       "-c:a libopus -request_sample_fmt flt"},
      {"opus.webm", kStereo, "-c:a libopus -b:a 96k", "opus", 2, 48000, 48000, 32,
       "-c:a libopus -request_sample_fmt flt"},
      {"aac.m4a", kStereo, "-c:a aac -b:a 128k", "aac", 2, 44100, std::nullopt, 16},
      {"alac.m4a", kStereo, "-c:a alac -sample_fmt s16p", "alac", 2, 44100, 44100, 16},
      {"flac.mkv", kStereo, "-c:a flac -sample_fmt s16", "flac", 2, 44100, 44100, 16},
  };
  return cases;
}

TEST(DecodeFormatsTest, MatchesFfmpegOnEveryFormat) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  for (const FormatCase& c : format_cases()) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = folder / c.name;
    ASSERT_TRUE(ffmpeg_make(file, c.source, c.options));
    const auto decoded = decode_audio_file(file, session::AudioLimits{});
    ASSERT_TRUE(decoded.has_value()) << decoded.error().message();
    EXPECT_EQ(decoded->codec, c.codec);
    EXPECT_EQ(decoded->samples.channels.size(), c.channels);
    EXPECT_EQ(decoded->samples.sample_rate, c.rate);
    EXPECT_EQ(decoded->bits_per_sample, c.bits);
    if (c.frames) {
      EXPECT_EQ(decoded->samples.frames(), *c.frames);
    }

    const std::vector<float> oracle = ffmpeg_decode_f32(file, c.oracle_input_options);
    ASSERT_EQ(oracle.size(), decoded->samples.frames() * c.channels);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < oracle.size(); ++i) {
      const float ours = decoded->samples.channels[i % c.channels][i / c.channels];
      differing += std::fabs(ours - oracle[i]) > 1e-7f ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
  }
}

}  // namespace
}  // namespace sound_app::audio
