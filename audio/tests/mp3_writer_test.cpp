#include "audio/mp3/mp3_writer.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/export/export_to_file.h"
#include "audio/lame_library.h"
#include "audio/mp3/id3_tag.h"
#include "audio/tests/export_test_support.h"
#include "audio/tests/peer_fixtures.h"
#include "base/testing/temp_folder.h"
#include "base/testing/peer_tool.h"

namespace sound_app::audio {
namespace {

using testing::make_buffer;
using Bytes = std::vector<std::uint8_t>;

// The folder is a macro that has to be defined at build time. The variant picks the set of
// functions: "no_tag" and "no_flush" each lack one that "full" has.
std::filesystem::path fake_lame(const std::string& variant) {
  return std::filesystem::path(ORV_FAKE_LAME_DIR) / ("liborv_fake_lame_" + variant + ".so");
}

dsp::AudioBuffer tone(std::size_t channels, std::size_t frames, std::uint32_t rate) {
  return make_buffer(dsp::ChannelList(channels, testing::stepped_sine(frames, 0.01, 0.5, 16)), rate);
}

// Runs one export through a fake library with a script and collects the
// calls it saw.
class FakeLameExport : public ::testing::Test {
 protected:
  // The bytes are kept for failed exports too, so tests can check that nothing was written.
  struct Outcome {
    std::expected<void, base::AudioError> result;
    Bytes bytes;
    std::vector<std::string> calls;
  };

  // The script and the log path reach the library through environment variables, which have to be
  // set before the export loads it. They are unset afterwards so that no later export in this
  // process picks them up.
  Outcome run(const std::string& variant, const std::string& script, const dsp::AudioBuffer& buffer,
              std::uint32_t kbps = 128, const ExportMetadata& metadata = {},
              std::span<const Chapter> chapters = {}) {
    const auto log = folder_ / "calls.txt";
    // Removes the log of an earlier run in the same test, whose calls would otherwise be mixed in.
    std::filesystem::remove(log);
    ::setenv("FAKE_LAME_LOG", log.c_str(), 1);
    ::setenv("FAKE_LAME_SCRIPT", script.c_str(), 1);
    base::MemorySink sink;
    Outcome outcome{export_mp3_with(fake_lame(variant), sink, buffer, kbps, metadata, chapters), {}, {}};
    ::unsetenv("FAKE_LAME_SCRIPT");
    ::unsetenv("FAKE_LAME_LOG");
    outcome.bytes = sink.bytes;
    // When the library was never called there is no log file; the loop then reads nothing and
    // calls stays empty.
    std::ifstream in(log);
    for (std::string line; std::getline(in, line);) {
      outcome.calls.push_back(line);
    }
    // The export opened the library for itself and closed it again.
    EXPECT_EQ(::dlopen(fake_lame(variant).c_str(), RTLD_NOW | RTLD_NOLOAD), nullptr);
    return outcome;
  }

  base::testing::TempFolder folder_;
};

// The requested 8 kbps is raised to 32. 20000 frames go in as 8192 + 8192 + 3616, each time with
// room for 17440 bytes, LAME's documented worst case for a full block: 1.25 * 8192 + 7200. The
// settings must come before lame_init_params, and the tag frame is fetched after the flush but
// before the close.
TEST_F(FakeLameExport, AppliesTheSettingsInOrderAndEncodesInBlocks) {
  const auto outcome = run("full", "", tone(1, 20000, 44100), 8);
  ASSERT_TRUE(outcome.result);
  EXPECT_EQ(outcome.calls, (std::vector<std::string>{
                               "lame_init",
                               "lame_set_num_channels 1",
                               "lame_set_in_samplerate 44100",
                               "lame_set_brate 32",
                               "lame_set_quality 2",
                               "lame_set_mode 3",
                               "lame_init_params",
                               "lame_encode_buffer_ieee_float 8192 17440 mono",
                               "lame_encode_buffer_ieee_float 8192 17440 mono",
                               "lame_encode_buffer_ieee_float 3616 17440 mono",
                               "lame_encode_flush 17440",
                               "lame_get_lametag_frame 2880",
                               "lame_close",
                           }));
  // 1024 + 1024 + 452 block bytes and 4 flushed, the first four replaced by the tag frame.
  ASSERT_EQ(outcome.bytes.size(), 2504u);
  // 0xCC marks bytes of the tag frame, 0xAA encoded blocks and 0xBB the flush, so the origin of
  // each byte can be read off the output.
  EXPECT_EQ(Bytes(outcome.bytes.begin(), outcome.bytes.begin() + 5), (Bytes{0xCC, 0xCC, 0xCC, 0xCC, 0xAA}));
  EXPECT_EQ(outcome.bytes.back(), 0xBB);
}

TEST_F(FakeLameExport, ChannelsRatesAndBitRates) {
  struct Case {
    std::size_t channels;
    std::uint32_t rate;
    std::uint32_t kbps;
    std::vector<std::string> settings;
  };
  // Six channels become two, 96000 and 88200 Hz are halved to rates MP3 can hold, and 500 kbps is
  // lowered to 320. Mode 1 is LAME's joint stereo and mode 3 its mono.
  const std::vector<Case> cases{
      {6, 96000, 500, {"lame_set_num_channels 2", "lame_set_in_samplerate 48000", "lame_set_brate 320",
                       "lame_set_quality 2", "lame_set_mode 1"}},
      {2, 88200, 192, {"lame_set_num_channels 2", "lame_set_in_samplerate 44100", "lame_set_brate 192",
                       "lame_set_quality 2", "lame_set_mode 1"}},
      {1, 8000, 64, {"lame_set_num_channels 1", "lame_set_in_samplerate 8000", "lame_set_brate 64",
                     "lame_set_quality 2", "lame_set_mode 3"}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.rate);
    const auto outcome = run("full", "", tone(test.channels, 1000, test.rate), test.kbps);
    ASSERT_TRUE(outcome.result);
    // Guards the slice below, which skips lame_init and takes the five settings after it.
    ASSERT_GT(outcome.calls.size(), 6u);
    EXPECT_EQ(std::vector<std::string>(outcome.calls.begin() + 1, outcome.calls.begin() + 6), test.settings);
  }
}

TEST_F(FakeLameExport, EachFailureHasItsTextAndClosesWhatWasOpened) {
  struct Case {
    std::string script;
    std::string message;
    bool closed;
  };
  // After init_null there is no encoder to close, so lame_close must not be called. In the other
  // cases it must be the last call, even though the export failed half-way.
  const std::vector<Case> cases{
      {"init_null", "encoder: LAME could not start", false},
      {"params=-1", "encoder: LAME refused the settings", true},
      {"encode=-3", "encoder: LAME error -3", true},
      {"flush=-5", "encoder: LAME error -5", true},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.script);
    const auto outcome = run("full", test.script, tone(2, 100, 44100));
    ASSERT_FALSE(outcome.result);
    EXPECT_EQ(outcome.result.error().message(), test.message);
    // The flush failure comes after a block was encoded, so the encoded bytes must not reach the
    // sink before the whole export has succeeded.
    EXPECT_TRUE(outcome.bytes.empty());
    ASSERT_FALSE(outcome.calls.empty());
    EXPECT_EQ(outcome.calls.back() == "lame_close", test.closed);
  }
}

TEST_F(FakeLameExport, LibraryWithoutTheTagFrameStillExports) {
  const auto outcome = run("no_tag", "", tone(2, 800, 44100));
  ASSERT_TRUE(outcome.result);
  // 800 frames give 100 block bytes, one for every 8 frames, and the flush adds 4. Without a tag
  // frame the first four stay 0xAA.
  EXPECT_EQ(outcome.bytes, (Bytes{0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                                  0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                                  0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                                  0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                                  0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                                  0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                                  0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                                  0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA,
                                  0xAA, 0xAA, 0xAA, 0xAA, 0xBB, 0xBB, 0xBB, 0xBB}));
  // A tag frame longer than the stream is not used either.
  const auto longer = run("full", "tag=200", tone(2, 800, 44100));
  ASSERT_TRUE(longer.result);
  EXPECT_EQ(longer.bytes.front(), 0xAA);
}

TEST_F(FakeLameExport, RefusesLibrariesThatCannotBeBound) {
  const auto missing = run("no_flush", "", tone(2, 100, 44100));
  ASSERT_FALSE(missing.result);
  EXPECT_EQ(missing.result.error().kind(), base::AudioError::Kind::CodecUnavailable);
  EXPECT_TRUE(missing.result.error().message().starts_with("codec not available: LAME could not be loaded: "));
  // The message has to name the function that was not found, so a user can tell an unsuitable
  // library from an absent one.
  EXPECT_NE(missing.result.error().message().find("lame_encode_flush"), std::string::npos);
  // All functions are looked up before the first is called, so an incomplete library is not even
  // initialised.
  EXPECT_TRUE(missing.calls.empty());

  base::MemorySink sink;
  // An absolute path in the empty test folder, so the loader itself reports the failure.
  const auto absent = export_mp3_with(folder_ / "libmp3lame.so.0", sink, tone(1, 10, 44100), 128, {}, {});
  ASSERT_FALSE(absent);
  EXPECT_TRUE(absent.error().message().starts_with("codec not available: LAME could not be loaded: "));
  // A bare name would make the loader search its folders: never loaded.
  const auto bare = export_mp3_with("libmp3lame.so.0", sink, tone(1, 10, 44100), 128, {}, {});
  ASSERT_FALSE(bare);
  EXPECT_EQ(bare.error().message(),
            "codec not available: LAME could not be loaded: libmp3lame.so.0 is not an absolute path");
}

TEST(Id3Tag, NoMetadataNoTag) { EXPECT_TRUE(id3_tag({}, {}).empty()); }

TEST(Id3Tag, TextCommentAndPictureFrames) {
  ExportMetadata metadata;
  // The note sign lies beyond 16 bits, so its UTF-16 form needs the surrogate pair D83C DFB5,
  // stored low byte first below.
  metadata.title = "A\xF0\x9F\x8E\xB5";  // A and U+1F3B5
  metadata.comment = "hi";
  // The eight signature bytes of a PNG are enough to have the picture written as image/png.
  metadata.picture = Picture::from_bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
  // The size of 9 leaves out the 10-byte frame header: 1 for the encoding, 2 for the byte order
  // mark, 2 for A and 4 for the pair.
  const Bytes tit2{'T', 'I', 'T', '2', 0, 0, 0, 9, 0, 0, 0x01, 0xFF, 0xFE, 'A', 0, 0x3C, 0xD8, 0xB5, 0xDF};
  // Size 14: 1 for the encoding, 3 for the language, 4 for an empty description with its own byte
  // order mark and terminator, then 2 for the second mark and 4 for the text.
  const Bytes comm{'C', 'O', 'M', 'M', 0, 0, 0, 14, 0, 0, 0x01, 'e', 'n', 'g', 0xFF, 0xFE, 0, 0,
                   0xFF, 0xFE, 'h', 0, 'i', 0};
  // Size 21: encoding, 9 letters of type and their terminator, picture kind 3 (front cover), the
  // terminator of an empty description, and 8 picture bytes.
  Bytes apic{'A', 'P', 'I', 'C', 0, 0, 0, 21, 0, 0, 0x00};
  for (char c : std::string("image/png")) apic.push_back(static_cast<std::uint8_t>(c));
  apic.insert(apic.end(), {0x00, 0x03, 0x00, 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A});
  // The frames add up to 19 + 24 + 31 = 74 bytes. The total fits in the last size byte only while
  // it stays below 128, as each size byte of the header carries 7 bits.
  Bytes expected{'I', 'D', '3', 3, 0, 0, 0, 0, 0, static_cast<std::uint8_t>(tit2.size() + comm.size() + apic.size())};
  expected.insert(expected.end(), tit2.begin(), tit2.end());
  expected.insert(expected.end(), comm.begin(), comm.end());
  expected.insert(expected.end(), apic.begin(), apic.end());
  EXPECT_EQ(id3_tag(metadata, {}), expected);
}

// The table of contents counts its entries in one byte, so 300 chapters are cut to ch0 to ch254.
// The last one kept is stretched to the end of chapter 299, so the chapters still cover the whole
// time.
TEST(Id3Tag, ChaptersBeyond255EndWhereTheLastEnds) {
  std::vector<Chapter> chapters;
  for (std::uint64_t i = 0; i < 300; ++i) {
    // The empty title at 254 leaves that frame without a title inside, which fixes its size for
    // the search below.
    chapters.push_back({i == 254 ? "" : "c", i * 1000, (i + 1) * 1000});
  }
  const auto tag = id3_tag({}, chapters);
  const std::string text(tag.begin(), tag.end());
  const auto toc = text.find("CTOC");
  ASSERT_NE(toc, std::string::npos);
  // Skips the 10-byte frame header, then expects the id "toc", the flags for a top-level ordered
  // table, and 255 entries. The explicit length is needed because the text contains a zero byte.
  EXPECT_EQ(text.substr(toc + 10, 6), std::string("toc\0\x03\xff", 6));
  EXPECT_EQ(text.find("ch255"), std::string::npos);
  // Size 0x16 is 22: six bytes of "ch254" with its terminator and 16 of times and offsets. The
  // searched text is 16 bytes long, so the times start at last + 16.
  const auto last = text.find(std::string("CHAP\0\0\0\x16\0\0ch254\0", 16));
  ASSERT_NE(last, std::string::npos);
  const Bytes times(tag.begin() + static_cast<std::ptrdiff_t>(last + 16),
                    tag.begin() + static_cast<std::ptrdiff_t>(last + 32));
  EXPECT_EQ(times, (Bytes{0x00, 0x03, 0xE0, 0x30, 0x00, 0x04, 0x93, 0xE0, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF,
                          0xFF, 0xFF, 0xFF}));  // 254000, 300000 ms, no byte offsets
  // The sizes are 7-bit bytes.
  const std::uint32_t size = tag[6] << 21 | tag[7] << 14 | tag[8] << 7 | tag[9];
  // The size in the header does not count the 10 bytes of the header itself.
  EXPECT_EQ(size + 10, tag.size());
  EXPECT_TRUE((tag[6] | tag[7] | tag[8] | tag[9]) < 0x80);
}

TEST(Mp3Export, RealLameThroughTheDriver) {
  if (!find_lame_library()) {
    // On a CI machine a missing library is a failure, so this test cannot drop out there
    // unnoticed; elsewhere it is skipped.
    if (base::testing::running_under_ci()) FAIL() << "libmp3lame is not installed";
    GTEST_SKIP() << "libmp3lame is not installed";
  }
  ORV_REQUIRE_PEER_TOOL("ffprobe");
  base::testing::TempFolder folder;
  struct Case {
    std::size_t channels;
    std::uint32_t rate;
    std::string expected;
  };
  const std::vector<Case> cases{
      {2, 96000, "sample_rate=48000\nchannels=2\nchannel_layout=stereo\n"},
      {2, 88200, "sample_rate=44100\nchannels=2\nchannel_layout=stereo\n"},
      {6, 44100, "sample_rate=44100\nchannels=2\nchannel_layout=stereo\n"},
      {1, 22050, "sample_rate=22050\nchannels=1\nchannel_layout=mono\n"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.rate);
    const auto path = folder / "take.mp3";
    // The rate doubles as the frame count, so each file holds one second.
    ASSERT_TRUE(export_to_file(tone(test.channels, test.rate, test.rate), ExportFormat{ExportFormat::Mp3{192}},
                               {}, {}, path));
    const std::string probed = testing::run_command(
        "ffprobe -v error -show_entries stream=sample_rate,channels,channel_layout -of "
        "default=noprint_wrappers=1 " + testing::shell_quote(path.string()));
    EXPECT_EQ(probed, test.expected);
    const auto bytes = testing::read_bytes(path);
    ASSERT_GE(bytes.size(), 3u);
    // Without metadata no tag is written, and the file starts directly with MPEG audio.
    EXPECT_NE(std::string(bytes.begin(), bytes.begin() + 3), "ID3");
  }
}

TEST(Mp3Export, RealLameKeepsFramesTagsAndChapters) {
  if (!find_lame_library()) {
    if (base::testing::running_under_ci()) FAIL() << "libmp3lame is not installed";
    GTEST_SKIP() << "libmp3lame is not installed";
  }
  ORV_REQUIRE_PEER_TOOL("ffprobe");
  base::testing::TempFolder folder;
  const auto path = folder / "tagged.mp3";
  ExportMetadata metadata;
  metadata.title = "Interview";
  metadata.artist = "Ada";
  metadata.album = "Season";
  metadata.comment = "first take";
  metadata.chapters = true;
  // Both markers have no length. The first chapter is expected to end where the second starts,
  // 22050 / 44100 = 0.5 s, and the last where the audio ends.
  metadata.markers = {session::Marker{"Intro", 0, 0, ""}, session::Marker{"Talk", 22050, 0, ""}};
  // 88323 frames do not fill a whole number of 1152-frame MP3 frames, so the encoder has to pad
  // the end.
  const std::size_t frames = 44100 * 2 + 123;
  ASSERT_TRUE(export_to_file(tone(2, frames, 44100), ExportFormat{ExportFormat::Mp3{128}}, metadata, {}, path));
  const std::string quoted = testing::shell_quote(path.string());
  const std::string probed = testing::run_command(
      "ffprobe -v error -show_entries format=bit_rate:format_tags=title,artist,album,comment -of "
      "default=noprint_wrappers=1 " + quoted);
  EXPECT_NE(probed.find("TAG:title=Interview"), std::string::npos) << probed;
  EXPECT_NE(probed.find("TAG:artist=Ada"), std::string::npos);
  EXPECT_NE(probed.find("TAG:album=Season"), std::string::npos);
  EXPECT_NE(probed.find("TAG:comment=first take"), std::string::npos);
  const std::string rate = testing::run_command(
      "ffprobe -v error -show_entries stream=bit_rate -of default=noprint_wrappers=1:nokey=1 " + quoted);
  EXPECT_EQ(rate, "128000\n");
  const std::string chapters = testing::run_command(
      "ffprobe -v error -show_chapters -of compact=p=0:nk=0 " + quoted);
  EXPECT_NE(chapters.find("start_time=0.000000|end=500|end_time=0.500000|tag:title=Intro"),
            std::string::npos) << chapters;
  // 88323 frames at 44100 Hz are 2002.79 ms, cut to 2002.
  EXPECT_NE(chapters.find("start=500|start_time=0.500000|end=2002|end_time=2.002000|tag:title=Talk"),
            std::string::npos) << chapters;
  // Interleaved stereo, hence the division by 2. The exact count depends on LAME's tag frame, from
  // which the decoder learns how much encoder delay and padding to drop.
  EXPECT_EQ(testing::ffmpeg_decode_f32(path).size() / 2, frames);
}

}  // namespace
}  // namespace sound_app::audio
