/*
 * Feeds the decoder input it must turn down and checks the kind or the exact text of the error:
 * playlists, things that are not regular files, unknown data, bad headers and audio over the
 * limits. Most cases are written to a temporary folder and go through decode, which applies the
 * default limits. Several tests also decode a good file close to the refused one, to show that the
 * refusal has the intended cause. The messages are compared in full, so rewording one in the
 * decoder means changing it here.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/decode.h"
#include "audio/tests/chunk_builder.h"
#include "audio/tests/peer_fixtures.h"
#include "base/testing/temp_folder.h"
#include "base/testing/peer_tool.h"

namespace sound_app::audio {
namespace {

using base::AudioError;
using base::testing::TempFolder;

constexpr const char* kTone = "sine=f=440:d=1:r=44100";

// Hands back the error as well as the audio, since the tests here mostly inspect the error.
std::expected<DecodedAudio, AudioError> decode(const std::filesystem::path& path) {
  return decode_audio_file(path, session::AudioLimits{});
}

TEST(DecodeRefusalsTest, ListsThatPointAtOtherFilesAreNotFollowed) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  ASSERT_TRUE(testing::ffmpeg_make(folder / "real.wav", kTone, "-c:a pcm_s16le"));
  // The target must decode by itself; otherwise a refused list could merely mean that its target
  // was bad.
  ASSERT_TRUE(decode(folder / "real.wav").has_value());
  const std::string real = (folder / "real.wav").string();
  struct Case {
    const char* name;
    std::string text;
  };
  // HLS playlists and ffconcat lists, each with an absolute and a relative path. Three of them
  // carry an audio extension, so the refusal cannot rest on the file name.
  const std::vector<Case> cases = {
      {"playlist.mp3",
       "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXT-X-MEDIA-SEQUENCE:0\n#EXTINF:10.0,\n" + real +
           "\n#EXT-X-ENDLIST\n"},
      {"relative-playlist.m3u8", "#EXTM3U\n#EXT-X-TARGETDURATION:10\n#EXTINF:10.0,\nreal.wav\n"},
      {"list.mp3", "ffconcat version 1.0\nfile '" + real + "'\n"},
      {"relative-list.wav", "ffconcat version 1.0\nfile 'real.wav'\n"},
  };
  for (const Case& c : cases) {
    const auto decoded = decode(folder.write(c.name, c.text));
    ASSERT_FALSE(decoded.has_value()) << c.name;
    EXPECT_EQ(decoded.error().kind(), AudioError::Kind::UnsupportedFormat)
        << c.name << ": " << decoded.error().message();
  }
}

TEST(DecodeRefusalsTest, OnlyRegularFilesAreOpened) {
  TempFolder folder;
  const std::filesystem::path fifo = folder / "pipe.wav";
  // Opening a FIFO for reading normally waits for a writer, and none comes here, so a decoder that
  // simply opened it would hang the test.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  std::filesystem::create_directories(folder / "folder.wav");
  for (const std::filesystem::path& path :
       {fifo, folder / "folder.wav", std::filesystem::path("/dev/null")}) {
    const auto decoded = decode(path);
    ASSERT_FALSE(decoded.has_value()) << path;
    EXPECT_EQ(decoded.error().message(), "file error: not a regular file") << path;
  }
  // As a C string this path ends at "take.wav". That file is written next with good audio, so a
  // decoder that ignored the NUL byte would open it and succeed.
  const std::string with_nul = (folder / "take.wav").string() + std::string(1, '\0') + ".txt";
  folder.write("take.wav", testing::silent_wav(1, 8000, 10));
  const auto nul = decode(std::filesystem::path(with_nul));
  ASSERT_FALSE(nul.has_value());
  EXPECT_EQ(nul.error().message(), "file error: the path holds a NUL byte");

  const auto missing = decode(folder / "missing.wav");
  ASSERT_FALSE(missing.has_value());
  // The pointer is null-checked with a fatal assertion because the next line dereferences it.
  ASSERT_NE(missing.error().io_error(), nullptr);
  EXPECT_EQ(missing.error().io_error()->kind(), base::IoErrorKind::NotFound);
}

// The same garbage is refused under three names. Only the extension of a system codec type adds
// the second text, and it does so in capitals too.
TEST(DecodeRefusalsTest, SystemCodecTypesReportBothTexts) {
  TempFolder folder;
  const std::string garbage(4096, 'g');
  const auto m4a = decode(folder.write("song.M4A", garbage));
  ASSERT_FALSE(m4a.has_value());
  EXPECT_EQ(m4a.error().message(),
            "not a supported audio format: the format was not recognised; the system codec is not "
            "part of this build");

  const auto wav = decode(folder.write("song.wav", garbage));
  ASSERT_FALSE(wav.has_value());
  EXPECT_EQ(wav.error().message(), "not a supported audio format: the format was not recognised");

  const auto no_extension = decode(folder.write("song", garbage));
  ASSERT_FALSE(no_extension.has_value());
  EXPECT_EQ(no_extension.error().message(),
            "not a supported audio format: the format was not recognised");
}

TEST(DecodeRefusalsTest, SystemCodecTypes) {
  for (const char* extension : {"m4a", "m4b", "aac", "mp4", "m4v", "mov", "3gp", "caf"}) {
    EXPECT_TRUE(system_codec_handles(extension)) << extension;
  }
  // The function itself matches lower case and whole extensions only, so "M4A", "m4" and "m4aa"
  // are all refused.
  for (const char* extension : {"M4A", "wav", "mp3", "", "m4", "m4aa"}) {
    EXPECT_FALSE(system_codec_handles(extension)) << extension;
  }
}

// The encoded bytes are read into a vector first, and decoding them must give exactly the same
// floats as decoding the file.
TEST(DecodeRefusalsTest, DecodesBytesInMemoryLikeTheFile) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  ASSERT_TRUE(testing::ffmpeg_make(folder / "tone.flac", kTone, "-c:a flac"));
  std::ifstream in(folder / "tone.flac", std::ios::binary);
  const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in),
                                        std::istreambuf_iterator<char>()};
  MemorySource source(bytes);
  const auto from_memory = decode_stream(source, std::nullopt, session::AudioLimits{});
  const auto from_file = decode(folder / "tone.flac");
  ASSERT_TRUE(from_memory.has_value()) << from_memory.error().message();
  ASSERT_TRUE(from_file.has_value());
  EXPECT_EQ(from_memory->samples.channels, from_file->samples.channels);
  EXPECT_EQ(from_memory->codec, "flac");
}

// The extension is one of the system codec's types, but the codec reported must be ffmpeg's "aac":
// the system codec is not for files that ffmpeg can read.
TEST(DecodeRefusalsTest, AacThatFfmpegReadsNeverReachesTheSystemCodec) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  ASSERT_TRUE(testing::ffmpeg_make(folder / "song.M4A", kTone, "-c:a aac -f ipod"));
  const auto decoded = decode(folder / "song.M4A");
  ASSERT_TRUE(decoded.has_value()) << decoded.error().message();
  EXPECT_EQ(decoded->codec, "aac");
}

TEST(DecodeRefusalsTest, HeadersAreCheckedBeforeDecoding) {
  TempFolder folder;
  using testing::ByteWriter;
  // Ten frames are little data, so it is the channel count in the header that breaks the limit.
  const auto forty = decode(folder.write("forty.wav", testing::silent_wav(40, 8000, 10)));
  ASSERT_FALSE(forty.has_value());
  EXPECT_EQ(forty.error().message(), "over a limit: 40 channels");

  // The format chunk is well formed apart from its depth of 0 bits, and 40 bytes of data follow
  // it, so the file is not refused for being empty.
  testing::Bytes zero_bits_format = testing::wav_format_body(2, 8000, 0);
  const auto zero_bits = decode(folder.write(
      "zero-bits.wav",
      testing::wav_file(ByteWriter().chunk("fmt ", zero_bits_format).chunk("data", testing::Bytes(40)).take())));
  ASSERT_FALSE(zero_bits.has_value());
  EXPECT_EQ(zero_bits.error().message(), "damaged audio data: 0 bits per sample");
}

TEST(DecodeRefusalsTest, FormatsOutsideTheLimitsAreRefused) {
  TempFolder folder;
  const auto slow = decode(folder.write("slow.wav", testing::silent_wav(1, 500, 100)));
  ASSERT_FALSE(slow.has_value());
  EXPECT_EQ(slow.error().message(), "over a limit: sample rate 500 Hz");

  session::AudioLimits small;
  // The limit counts samples over all channels and is inclusive: 501 stereo frames are 1002
  // samples and too many, while 500 are exactly 1000 and fit.
  small.max_samples = 1000;
  const auto big = decode_audio_file(folder.write("big.wav", testing::silent_wav(2, 8000, 501)), small);
  ASSERT_FALSE(big.has_value());
  EXPECT_EQ(big.error().message(), "over a limit: too much audio to hold in memory");
  EXPECT_TRUE(decode_audio_file(folder.write("fits.wav", testing::silent_wav(2, 8000, 500)), small)
                  .has_value());

  // A valid header with no frames is an error, not an empty result.
  const auto empty = decode(folder.write("empty.wav", testing::silent_wav(2, 8000, 0)));
  ASSERT_FALSE(empty.has_value());
  EXPECT_EQ(empty.error().message(), "damaged audio data: no audio could be decoded");
}

}  // namespace
}  // namespace sound_app::audio
