/*
 * Encodes short synthetic signals with ffmpeg or sox, decodes them with decode_audio_file and
 * holds the result against ffmpeg's own decoding, sample by sample. The table from format_cases
 * drives the main test: each row is written to a temporary folder, compared in expect_like_ffmpeg,
 * then loaded again to see which export format is offered for it. The other tests reuse the same
 * comparison for MP3 frames inside a WAV file and for files written by sox. Expected values that
 * depend on the machine, such as MP3 export, are worked out at run time.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "audio/decode.h"
#include "audio/lame_library.h"
#include "audio/loaded_audio.h"
#include "audio/tests/chunk_builder.h"
#include "audio/tests/peer_fixtures.h"
#include "base/testing/temp_folder.h"
#include "base/testing/peer_tool.h"

namespace sound_app::audio {
namespace {

using testing::ffmpeg_decode_f32;
using testing::ffmpeg_make;
using testing::run_quietly;
using testing::shell_quote;
using base::testing::TempFolder;

// The channels differ in pitch and level, so swapped or mixed-up channels show as wrong samples.
// One second at 44100 Hz gives the 44100 frames the table expects.
constexpr const char* kStereo = "aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t):s=44100:d=1";
// Long enough for the demuxer's small packets at the start and its large ones after.
constexpr const char* kHalfMinute = "aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t):s=48000:d=30";
// An odd channel count catches code that assumes mono or stereo when it splits interleaved
// samples.
constexpr const char* kThree =
    "aevalsrc=0.5*sin(2*PI*440*t)|0.25*sin(2*PI*660*t)|0.1*sin(2*PI*880*t):s=48000:d=1";

using F = ExportFormat;

// One row of the table: how to make the file, then what decoding and loading it must report.
struct FormatCase {
  const char* name;  // file name; its extension picks the container
  const char* source;
  const char* options;
  const char* codec;
  std::size_t channels;
  std::uint32_t rate;
  // An empty value skips the check of the frame count; the length must still match ffmpeg's.
  std::optional<std::size_t> frames;  // exact frames where the format keeps them
  // Unlike frames, an empty value here is itself checked: the decoder must then report no bit
  // depth.
  std::optional<std::uint32_t> bits;
  bool floating;
  // An empty value means that loading the file must offer no export format.
  std::optional<ExportFormat> export_format;
  // Options for ffmpeg when it decodes the file for comparison. It stands last with a default so
  // that only the Opus rows, which need libopus with float output, have to give it.
  const char* oracle_input_options = "";
};

// MP3 export depends on the LAME library being on the machine, so the expected value follows the
// same lookup.
std::optional<ExportFormat> mp3_if_offered() {
  return find_lame_library() ? std::optional<ExportFormat>(F{F::Mp3{192}}) : std::nullopt;
}

// The table is built on the first call and kept, so the LAME lookup runs once and the returned
// reference stays valid.
const std::vector<FormatCase>& format_cases() {
  const F wav16{F::Wav{PcmDepth::Int16}};
  const F aac256{F::Aac{256}};
  static const std::vector<FormatCase> cases = {
      {"u8.wav", kStereo, "-c:a pcm_u8", "pcm_u8", 2, 44100, 44100, 8, false, wav16},
      {"s16.wav", kStereo, "-c:a pcm_s16le", "pcm_s16le", 2, 44100, 44100, 16, false, wav16},
      {"s24.wav", kStereo, "-c:a pcm_s24le", "pcm_s24le", 2, 44100, 44100, 24, false,
       F{F::Wav{PcmDepth::Int24}}},
      {"s32.wav", kStereo, "-c:a pcm_s32le", "pcm_s32le", 2, 44100, 44100, 32, false,
       F{F::Wav{PcmDepth::Int32}}},
      {"f32.wav", kStereo, "-c:a pcm_f32le", "pcm_f32le", 2, 44100, 44100, 32, true,
       F{F::Wav{PcmDepth::Float32}}},
      {"f64.wav", kStereo, "-c:a pcm_f64le", "pcm_f64le", 2, 44100, 44100, 64, true,
       F{F::Wav{PcmDepth::Float32}}},
      {"long_s16.wav", kHalfMinute, "-c:a pcm_s16le", "pcm_s16le", 2, 48000, 1'440'000, 16, false, wav16},
      {"long_s24.wav", kHalfMinute, "-c:a pcm_s24le", "pcm_s24le", 2, 48000, 1'440'000, 24, false,
       F{F::Wav{PcmDepth::Int24}}},
      {"three.wav", kThree, "-c:a pcm_s16le", "pcm_s16le", 3, 48000, 48000, 16, false, wav16},
      {"ima.wav", kStereo, "-c:a adpcm_ima_wav", "adpcm_ima_wav", 2, 44100, std::nullopt, 4, false,
       wav16},
      {"rf64.wav", kStereo, "-c:a pcm_s16le -rf64 always", "pcm_s16le", 2, 44100, 44100, 16, false,
       wav16},
      {"s16.aiff", kStereo, "-c:a pcm_s16be", "pcm_s16be", 2, 44100, 44100, 16, false,
       F{F::Aiff{PcmDepth::Int16}}},
      {"f32.aifc", kStereo, "-c:a pcm_f32be -f aiff", "pcm_f32be", 2, 44100, 44100, 32, true,
       std::nullopt},
      {"s16.caf", kStereo, "-c:a pcm_s16le", "pcm_s16le", 2, 44100, 44100, 16, false, std::nullopt},
      {"s16.flac", kStereo, "-c:a flac -sample_fmt s16", "flac", 2, 44100, 44100, 16, false,
       F{F::Flac{16}}},
      {"s24.flac", kStereo, "-c:a flac -sample_fmt s32 -bits_per_raw_sample 24", "flac", 2, 44100,
       44100, 24, false, F{F::Flac{24}}},
      {"flac.oga", kStereo, "-c:a flac -sample_fmt s16 -f ogg", "flac", 2, 44100, 44100, 16, false,
       std::nullopt},
      {"lame.mp3", kStereo, "-c:a libmp3lame -b:a 192k", "mp3float", 2, 44100, std::nullopt,
       std::nullopt, true, mp3_if_offered()},
      {"vorbis.ogg", kStereo, "-c:a libvorbis", "vorbis", 2, 44100, std::nullopt, std::nullopt,
       false, std::nullopt},
      {"ogg.opus", kStereo, "-c:a libopus -b:a 96k", "opus", 2, 48000, 48000, std::nullopt, false,
       F{F::Opus{128}}, "-c:a libopus -request_sample_fmt flt"},
      {"opus.webm", kStereo, "-c:a libopus -b:a 96k", "opus", 2, 48000, 48000, 32, false,
       std::nullopt, "-c:a libopus -request_sample_fmt flt"},
      {"aac.m4a", kStereo, "-c:a aac -b:a 128k", "aac", 2, 44100, std::nullopt, 16, false, aac256},
      {"alac.m4a", kStereo, "-c:a alac -sample_fmt s16p", "alac", 2, 44100, 44100, 16, false,
       aac256},
      {"flac.mkv", kStereo, "-c:a flac -sample_fmt s16", "flac", 2, 44100, 44100, 16, false,
       std::nullopt},
  };
  return cases;
}

// Compares our decoding of the file with ffmpeg's.
void expect_like_ffmpeg(const std::filesystem::path& file, const char* codec, std::size_t channels,
                        std::uint32_t rate, std::optional<std::size_t> frames,
                        std::optional<std::uint32_t> bits, const char* oracle_input_options = "") {
  const auto decoded = decode_audio_file(file, session::AudioLimits{});
  // A fatal failure leaves only this helper; the calling test carries on with its next step.
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message();
  EXPECT_EQ(decoded->codec, codec);
  EXPECT_EQ(decoded->samples.channels.size(), channels);
  EXPECT_EQ(decoded->samples.sample_rate, rate);
  EXPECT_EQ(decoded->bits_per_sample, bits);
  if (frames) {
    EXPECT_EQ(decoded->samples.frames(), *frames);
  }
  const std::vector<float> oracle = ffmpeg_decode_f32(file, oracle_input_options);
  // ffmpeg's samples are interleaved, so one second of stereo at 44100 Hz must give 88200 floats.
  // The loop below relies on equal lengths for its indexes.
  ASSERT_EQ(oracle.size(), decoded->samples.frames() * channels);
  std::size_t differing = 0;
  for (std::size_t i = 0; i < oracle.size(); ++i) {
    // Undoes the interleaving: with two channels, i = 5 is frame 2 of channel 1.
    const float ours = decoded->samples.channels[i % channels][i / channels];
    // The tolerance is below one 24-bit step (about 1.19e-7), so an error of a single step still
    // counts. Counting gives one failure with a total instead of one message per sample.
    differing += std::fabs(ours - oracle[i]) > 1e-7f ? 1 : 0;
  }
  EXPECT_EQ(differing, 0u);
}

TEST(DecodeFormatsTest, MatchesFfmpegOnEveryFormat) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  for (const FormatCase& c : format_cases()) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = folder / c.name;
    ASSERT_TRUE(ffmpeg_make(file, c.source, c.options));
    expect_like_ffmpeg(file, c.codec, c.channels, c.rate, c.frames, c.bits, c.oracle_input_options);
    // Judged from the codec name alone, not from the decoded file: mp3float counts as floating,
    // aac does not.
    EXPECT_EQ(is_floating_point_codec(c.codec), c.floating);
    const auto loaded = load_audio_file(file);
    ASSERT_TRUE(loaded.has_value());
    EXPECT_EQ(loaded->export_format, c.export_format);
  }
}

// Some programs wrap MP3 in a WAV file that calls its data 16-bit PCM.
TEST(DecodeFormatsTest, ReadsMp3FramesInAWavFileThatCallsThemPcmAsTheMp3TheyAre) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  const std::filesystem::path frames = folder / "bare.mp3";
  // Without an ID3v2 tag and a Xing frame the file starts straight with audio frames, as the data
  // chunk of such a WAV file would.
  ASSERT_TRUE(ffmpeg_make(frames, kStereo, "-c:a libmp3lame -b:a 128k -id3v2_version 0 -write_xing 0"));
  const std::string mp3 = base::testing::read_file_text(frames);
  // One second at 128 kbit/s is about 16000 bytes, so a smaller file means that the encoding went
  // wrong.
  ASSERT_GT(mp3.size(), 4096u);
  testing::ByteWriter chunks;
  chunks.chunk("fmt ", testing::wav_format_body(2, 44100, 16)).chunk("data", testing::Bytes(mp3.begin(), mp3.end()));
  const std::filesystem::path file = folder.write("wrapped.wav", testing::wav_file(chunks.bytes()));
  // The codec must be the one found in the data, while the bit depth stays the 16 that the format
  // chunk claims.
  expect_like_ffmpeg(file, "mp3float", 2, 44100, std::nullopt, 16);
}

// Files from a second writer show that the decoder does not depend on how ffmpeg lays out its
// headers.
TEST(DecodeFormatsTest, MatchesFfmpegOnSoxFiles) {
  ORV_REQUIRE_PEER_TOOL("sox");
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  struct SoxCase {
    const char* name;
    const char* options;
    const char* codec;
    std::uint32_t bits;
  };
  const std::vector<SoxCase> cases = {
      {"u8.wav", "-b 8 -e unsigned-integer", "pcm_u8", 8},
      {"s24.aiff", "-b 24", "pcm_s24be", 24},
      {"f32.aifc", "-b 32 -e floating-point", "pcm_f32be", 32},
      {"f64.wav", "-b 64 -e floating-point", "pcm_f64le", 64},
  };
  for (const SoxCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = folder / c.name;
    // sox takes no input (-n) and synthesises one sine per channel; the options stand before the
    // output name because they describe that file.
    ASSERT_TRUE(run_quietly(std::string("sox -n -r 22050 -c 2 ") + c.options + " " +
                            shell_quote(file.string()) + " synth 0.5 sine 440 sine 660"));
    // Half a second at 22050 Hz is 11025 frames.
    expect_like_ffmpeg(file, c.codec, 2, 22050, 11025, c.bits);
  }
}

}  // namespace
}  // namespace sound_app::audio
