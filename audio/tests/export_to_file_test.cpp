/*
 * Runs export_to_file against real files in a temporary folder and checks both the audio it writes
 * and what it leaves on disk. Sine buffers go in, and the results are compared with a writer's own
 * bytes, read back through load_audio_file, or described by ffprobe. Failure cases also list the
 * folder, since a refused export must leave an existing target and its neighbours as they were.
 * Checks that need ffprobe come after ORV_REQUIRE_PEER_TOOL.
 */
#include "audio/export/export_to_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "audio/export/aac_writer.h"
#include "audio/export/export_presets.h"
#include "audio/export/pcm_writers.h"
#include "audio/lame_library.h"
#include "audio/loaded_audio.h"
#include "audio/tests/export_test_support.h"
#include "audio/tests/peer_fixtures.h"
#include "base/testing/temp_folder.h"
#include "base/testing/peer_tool.h"

namespace sound_app::audio {
namespace {

using session::Marker;
using testing::make_buffer;
using testing::shell_quote;
using base::testing::TempFolder;

const ExportFormat kWav16{ExportFormat::Wav{PcmDepth::Int16}};

// Lists every entry, so a leftover temporary file shows up in the comparison. The names are sorted
// because directory_iterator gives no fixed order.
std::vector<std::string> names_in(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// Asks for bare key=value lines without section wrappers, which is the form the tests search for,
// such as "channels=2".
std::string ffprobe(const std::filesystem::path& file, const std::string& entries) {
  return testing::run_command("ffprobe -v error -show_entries " + entries +
                              " -of default=noprint_wrappers=1 " + shell_quote(file.string()));
}

dsp::AudioBuffer sine_buffer(std::size_t channels, std::size_t frames, std::uint32_t rate = 44100) {
  dsp::ChannelList list;
  for (std::size_t c = 0; c < channels; ++c) {
    // Each channel gets its own pitch, 441 Hz and 882 Hz for the first two at 44100, so swapped or
    // repeated channels differ. The samples are whole 16 bit steps.
    list.push_back(testing::stepped_sine(frames, 0.01 * static_cast<double>(c + 1), 0.5, 16));
  }
  return make_buffer(std::move(list), rate);
}

TEST(ExportToFile, RefusesABufferWithoutChannels) {
  TempFolder folder;
  auto exported = export_to_file(make_buffer({}), kWav16, {}, {}, folder / "a.wav");
  ASSERT_FALSE(exported);
  EXPECT_EQ(exported.error().message(), "invalid request: no channels to write");
  // The request is refused without leaving even an empty file at the target.
  EXPECT_TRUE(names_in(folder.path()).empty());
}

TEST(ExportToFile, WritesTheWriterBytesAndNothingElse) {
  TempFolder folder;
  const auto buffer = sine_buffer(2, 30000);
  ExportMetadata metadata;
  metadata.title = "Talk";
  metadata.markers = {Marker{"one", 10, 0, ""}};
  ASSERT_TRUE(export_to_file(buffer, kWav16, metadata, {}, folder / "talk.wav"));
  // The same writer run into memory gives the expected bytes, so this test covers only what
  // export_to_file adds around it.
  base::MemorySink expected;
  ASSERT_TRUE(write_pcm_file(expected, buffer, PcmDepth::Int16, metadata, {}));
  EXPECT_EQ(testing::read_bytes(folder / "talk.wav"), expected.bytes);
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"talk.wav"});
}

// The first two cases fail because of the target, the last two because of the format: nine
// channels is one over the FLAC limit, and 32 bits is not a depth the FLAC writer takes.
TEST(ExportToFile, FailuresLeaveTheTargetAndNoTemporaryFile) {
  TempFolder folder;
  const auto old_content = folder.write("kept.flac", std::string_view("old"));
  const auto read_only = folder.write("locked.wav", std::string_view("old"));
  ::chmod(read_only.c_str(), 0444);
  std::filesystem::create_directory(folder / "folder.wav");
  struct Case {
    std::filesystem::path target;
    dsp::AudioBuffer buffer;
    ExportFormat format;
    std::string message;
  };
  const std::vector<Case> cases{
      {read_only, sine_buffer(1, 100), kWav16, "file error: the file is read-only"},
      {folder / "folder.wav", sine_buffer(1, 100), kWav16, "file error: the target is a folder"},
      {old_content, sine_buffer(9, 100), ExportFormat{ExportFormat::Flac{16}},
       "invalid request: FLAC holds 1 to 8 channels"},
      {old_content, sine_buffer(1, 100), ExportFormat{ExportFormat::Flac{32}},
       "invalid request: FLAC is written at 16 or 24 bits"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.message);
    auto exported = export_to_file(test.buffer, test.format, {}, {}, test.target);
    ASSERT_FALSE(exported);
    EXPECT_EQ(exported.error().message(), test.message);
    // Exactly the three starting names must remain after each case; a temporary file left behind
    // would be a fourth.
    EXPECT_EQ(names_in(folder.path()),
              (std::vector<std::string>{"folder.wav", "kept.flac", "locked.wav"}));
  }
  // Two refused FLAC exports were aimed at this file, and its old content must have survived both.
  EXPECT_EQ(testing::read_bytes(old_content), (std::vector<std::uint8_t>{'o', 'l', 'd'}));
}

// The export follows the link: the link itself stays and the file it points to gets the new
// content.
TEST(ExportToFile, ReplacesTheFileBehindASymbolicLink) {
  TempFolder folder;
  const auto real = folder.write("real.wav", std::string_view("old"));
  std::filesystem::create_symlink(real, folder / "link.wav");
  ASSERT_TRUE(export_to_file(sine_buffer(1, 10), kWav16, {}, {}, folder / "link.wav"));
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "link.wav"));
  // A 44 byte WAV header plus 10 mono frames of 2 bytes each.
  EXPECT_EQ(testing::read_bytes(real).size(), 44u + 20);
}

TEST(ExportToFile, WavReadsBackWithMarkersTagsAndCarriedChunks) {
  TempFolder folder;
  ExportMetadata metadata;
  metadata.title = "Interview";
  metadata.artist = "Ada";
  metadata.album = "Season 1";
  metadata.comment = "raw";
  // One marker is a bare point at the start, with length 0. The other covers a range, starting at
  // 0.5 s and lasting 0.1 s at 44100, and has a note.
  metadata.markers = {Marker{"Intro", 0, 0, ""}, Marker{"Answer", 22050, 4410, "long"}};
  std::vector<std::uint8_t> bext(602, 0);
  const std::string originator = "Field recorder";  // at byte 256 of the bext body
  std::copy(originator.begin(), originator.end(), bext.begin() + 256);
  const std::vector<CarriedChunk> carried{{0x4C4D5869, {'<', 'x', '/', '>'}}, {0x74786562, bext}};
  const auto path = folder / "interview.wav";
  ASSERT_TRUE(export_to_file(sine_buffer(2, 44100), kWav16, metadata, carried, path));

  const auto loaded = load_audio_file(path);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->samples.frames(), 44100u);
  ASSERT_EQ(loaded->markers.size(), 2u);
  EXPECT_EQ(loaded->markers[0].name, "Intro");
  EXPECT_EQ(loaded->markers[1].start, 22050u);
  EXPECT_EQ(loaded->markers[1].length, 4410u);
  EXPECT_EQ(loaded->markers[1].note, "long");
  EXPECT_EQ(loaded->tags.title, "Interview");
  EXPECT_EQ(loaded->tags.artist, "Ada");
  EXPECT_EQ(loaded->tags.album, "Season 1");
  EXPECT_EQ(loaded->tags.comment, "raw");
  // Carried chunks must come back with the same ids, the same bytes and in the same order.
  EXPECT_EQ(loaded->carried, carried);

  // The checks above use only the program's own loader, so they run before the outside tool is
  // asked for.
  ORV_REQUIRE_PEER_TOOL("ffprobe");
  const std::string probed =
      ffprobe(path, "stream=codec_name,channels,sample_rate:format_tags=title,artist,album,comment,"
                    "encoded_by");
  EXPECT_NE(probed.find("codec_name=pcm_s16le"), std::string::npos) << probed;
  EXPECT_NE(probed.find("channels=2"), std::string::npos);
  EXPECT_NE(probed.find("TAG:title=Interview"), std::string::npos);
  EXPECT_NE(probed.find("TAG:artist=Ada"), std::string::npos);
  EXPECT_NE(probed.find("TAG:album=Season 1"), std::string::npos);
  EXPECT_NE(probed.find("TAG:comment=raw"), std::string::npos);
  // No metadata field holds this text; it can only come from the carried bext chunk, which shows
  // that another reader finds that chunk intact.
  EXPECT_NE(probed.find("TAG:encoded_by=Field recorder"), std::string::npos);
}

// Every writer tells how far it is through the samples as it goes, ending at the whole.
TEST(ExportToFile, EveryFormatTellsItsProgressUpToTheEnd) {
  TempFolder folder;
  std::vector<ExportFormat> formats{kWav16,
                                    ExportFormat{ExportFormat::Aiff{PcmDepth::Int24}},
                                    ExportFormat{ExportFormat::Flac{16}},
                                    ExportFormat{ExportFormat::Opus{96}},
                                    ExportFormat{ExportFormat::Aac{128}}};
  // MP3 joins the list only where a LAME library is found, so the test also runs without one.
  if (find_lame_library()) formats.push_back(ExportFormat{ExportFormat::Mp3{128}});
  const auto buffer = sine_buffer(2, 10 * 48000, 48000);
  for (const ExportFormat& format : formats) {
    SCOPED_TRACE(std::string(export_extension(format)));
    std::vector<float> told;
    // The target has the same neutral name for each format, so the format argument alone decides
    // what is written, and later passes replace the earlier file.
    const auto exported = export_to_file(buffer, format, {}, {}, folder / "progress.file",
                                         [&told](float done) { told.push_back(done); });
    ASSERT_TRUE(exported) << exported.error().message();
    ASSERT_GE(told.size(), 2u);
    // Equal neighbouring values are allowed, but progress may not go backwards.
    EXPECT_TRUE(std::ranges::is_sorted(told));
    EXPECT_GT(told.front(), 0.0f);
    // An exact comparison: the last report has to be 1.0 itself, not a sum that comes close to it.
    EXPECT_EQ(told.back(), 1.0f);
  }
}

TEST(ExportToFile, ExtensibleAndFloatLayoutsReachFfprobe) {
  ORV_REQUIRE_PEER_TOOL("ffprobe");
  TempFolder folder;
  struct Case {
    std::size_t channels;
    ExportFormat format;
    std::string codec;
  };
  // The codec names also show the byte order: little-endian (le) for WAV and big-endian (be) for
  // AIFF.
  const std::vector<Case> cases{
      {3, ExportFormat{ExportFormat::Wav{PcmDepth::Int24}}, "codec_name=pcm_s24le"},
      {1, ExportFormat{ExportFormat::Wav{PcmDepth::Float32}}, "codec_name=pcm_f32le"},
      {2, ExportFormat{ExportFormat::Aiff{PcmDepth::Int16}}, "codec_name=pcm_s16be"},
      {2, ExportFormat{ExportFormat::Aiff{PcmDepth::Float32}}, "codec_name=pcm_f32be"},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(test.codec);
    const auto path = folder / "probe.file";
    ASSERT_TRUE(export_to_file(sine_buffer(test.channels, 1000, 48000), test.format, {}, {}, path));
    const std::string probed = ffprobe(path, "stream=codec_name,channels,sample_rate,duration_ts");
    EXPECT_NE(probed.find(test.codec), std::string::npos) << probed;
    EXPECT_NE(probed.find("channels=" + std::to_string(test.channels)), std::string::npos);
    EXPECT_NE(probed.find("sample_rate=48000"), std::string::npos);
    // The duration is counted in samples here, so it must equal the 1000 frames written.
    EXPECT_NE(probed.find("duration_ts=1000"), std::string::npos);
  }
}

TEST(ExportToFile, AacThroughTheStandInCodec) {
  // The rate in kbps is held within 32 to 320 before it becomes bits per second: 8 is raised to
  // 32000 and 512 lowered to 320000, while 256 passes through as 256000.
  EXPECT_EQ(aac_bits_per_second(8), 32000);
  EXPECT_EQ(aac_bits_per_second(256), 256000);
  EXPECT_EQ(aac_bits_per_second(512), 320000);

  ORV_REQUIRE_PEER_TOOL("ffprobe");
  TempFolder folder;
  const auto path = folder / "talk.m4a";
  const std::size_t frames = 48000;
  // Six channels go in and the checks below expect two, so this also covers the mixdown to stereo.
  ASSERT_TRUE(export_to_file(sine_buffer(6, frames, 48000), ExportFormat{ExportFormat::Aac{256}}, {},
                             {}, path));
  const std::string probed = ffprobe(path, "stream=codec_name,channels,sample_rate:format=format_name");
  EXPECT_NE(probed.find("codec_name=aac"), std::string::npos) << probed;
  EXPECT_NE(probed.find("channels=2"), std::string::npos);
  EXPECT_NE(probed.find("sample_rate=48000"), std::string::npos);
  EXPECT_NE(probed.find("format_name=mov,mp4"), std::string::npos);
  const auto decoded = testing::ffmpeg_decode_f32(path);
  // Halving turns the count of stereo samples into frames. AAC works in blocks of 1024 frames:
  // 48000 frames need 47 blocks, or 48128 frames, which lies inside the allowance.
  EXPECT_GE(decoded.size() / 2, frames);
  EXPECT_LE(decoded.size() / 2, frames + 1024);
  EXPECT_EQ(names_in(folder.path()), std::vector<std::string>{"talk.m4a"});
}

TEST(ExportToFile, AacRefusesARateTheCodecCannotTake) {
  TempFolder folder;
  auto exported = export_to_file(sine_buffer(2, 1000, 192000), ExportFormat{ExportFormat::Aac{256}},
                                 {}, {}, folder / "high.m4a");
  ASSERT_FALSE(exported);
  // Compares the whole error and not just its text. The codec's own status code has to appear in
  // the message.
  EXPECT_EQ(exported.error(),
            base::AudioError::unsupported_format("system codec could not create the AAC file (-22)"));
  EXPECT_TRUE(names_in(folder.path()).empty());
}

}  // namespace
}  // namespace sound_app::audio
