/*
 * Writes files with known tags, pictures, chapters or Opus audio by running ffmpeg and opusenc,
 * then checks what the decoder reports besides plain samples. The tests share decode_ok, which
 * turns a failed decode into a recorded failure and an empty result. Pictures are attached by a
 * local lambda, while chapters go through a text file that chapter_file writes and with_chapters
 * feeds to ffmpeg.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "audio/decode.h"
#include "audio/tests/peer_fixtures.h"
#include "base/testing/temp_folder.h"
#include "base/testing/peer_tool.h"

namespace sound_app::audio {
namespace {

using testing::ffmpeg_convert;
using testing::ffmpeg_make;
using testing::run_quietly;
using testing::shell_quote;
using base::testing::TempFolder;

constexpr const char* kTone = "sine=f=440:d=1:r=48000";

// Reads the whole file unchanged; a file that cannot be opened gives an empty vector.
std::vector<std::uint8_t> file_bytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Fatal assertions need a void function, so this one records a failure and returns an empty
// DecodedAudio. Tests that index into the result must check its size first.
DecodedAudio decode_ok(const std::filesystem::path& path) {
  auto decoded = decode_audio_file(path, session::AudioLimits{});
  // The streamed message is evaluated only when the check fails, so error() is not called on a
  // good result.
  EXPECT_TRUE(decoded.has_value()) << decoded.error().message();
  return decoded ? std::move(*decoded) : DecodedAudio{};
}

// The source is at 44100 Hz on purpose: Opus decodes at 48000 Hz, so one second must come out as
// 48000 frames.
TEST(DecodeMetadataTest, OpusThroughLibopusAt48kHz) {
  ORV_REQUIRE_PEER_TOOL("opusenc");
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  ASSERT_TRUE(ffmpeg_make(folder / "mono.wav", "sine=f=440:d=1:r=44100", "-c:a pcm_s16le"));
  ASSERT_TRUE(run_quietly("opusenc --quiet " + shell_quote((folder / "mono.wav").string()) + " " +
                          shell_quote((folder / "mono.opus").string())));
  const DecodedAudio decoded = decode_ok(folder / "mono.opus");
  EXPECT_EQ(decoded.codec, "opus");
  EXPECT_EQ(decoded.samples.sample_rate, 48000u);
  ASSERT_EQ(decoded.samples.channels.size(), 1u);
  EXPECT_EQ(decoded.samples.frames(), 48000u);
  const std::vector<float> oracle =
      testing::ffmpeg_decode_f32(folder / "mono.opus", "-c:a libopus -request_sample_fmt flt");
  // With one channel the interleaved samples equal the channel itself. The match must be exact,
  // without the tolerance that other format tests allow.
  EXPECT_EQ(oracle, decoded.samples.channels[0]);
}

// MP3 keeps these tags for the whole file, while ffmpeg reports those of Ogg on the audio track,
// so the two files cover both places.
TEST(DecodeMetadataTest, TextTagsFromContainerAndTrack) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  const std::string long_title(5000, 'x');
  const std::string tags = "-metadata title=" + shell_quote(long_title) +
                           " -metadata artist=Ártist -metadata album=Album -metadata comment=Note";
  ASSERT_TRUE(ffmpeg_make(folder / "tags.mp3", kTone, "-c:a libmp3lame " + tags));
  ASSERT_TRUE(ffmpeg_make(folder / "tags.ogg", kTone, "-c:a libvorbis " + tags));
  for (const char* name : {"tags.mp3", "tags.ogg"}) {
    const DecodedAudio decoded = decode_ok(folder / name);
    // The title of 5000 characters must be cut to 4000, not dropped.
    EXPECT_EQ(decoded.tags.title, std::string(4000, 'x')) << name;
    EXPECT_EQ(decoded.tags.artist, "Ártist") << name;
    EXPECT_EQ(decoded.tags.album, "Album") << name;
    EXPECT_EQ(decoded.tags.comment, "Note") << name;
    EXPECT_FALSE(decoded.tags.picture.has_value()) << name;
  }
}

TEST(DecodeMetadataTest, FrontCoverWinsAndUnfitPicturesAreIgnored) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  ASSERT_TRUE(ffmpeg_make(folder / "tone.wav", kTone, "-c:a pcm_s16le"));
  ASSERT_TRUE(ffmpeg_make(folder / "other.png", "color=red:s=8x8", "-frames:v 1"));
  ASSERT_TRUE(ffmpeg_make(folder / "front.jpg", "color=blue:s=8x8", "-frames:v 1"));
  ASSERT_TRUE(ffmpeg_make(folder / "anim.gif", "color=green:s=8x8", "-frames:v 1"));
  // Random pixels hardly compress, so the PNG stays near its raw size of 1800 x 1800 x 3 =
  // 9,720,000 bytes, above the 9 MiB (9,437,184 bytes) checked below.
  ASSERT_TRUE(run_quietly(
      "ffmpeg -nostdin -y -f rawvideo -pix_fmt rgb24 -s 1800x1800 -i /dev/urandom -frames:v 1 " +
      shell_quote((folder / "big.png").string())));
  ASSERT_GT(std::filesystem::file_size(folder / "big.png"), 9u * 1024 * 1024);

  // Attaches the pictures, in order, each with its picture type.
  const auto with_pictures = [&](const char* name,
                                 std::vector<std::pair<const char*, const char*>> pictures) {
    // Input 0 is the tone, so picture i is input i + 1 but video stream i. The second picture thus
    // gets "-map 2" and "-metadata:s:v:1".
    std::string inputs = "-i " + shell_quote((folder / "tone.wav").string());
    std::string maps = "-map 0";
    for (std::size_t i = 0; i < pictures.size(); ++i) {
      inputs += " -i " + shell_quote((folder / pictures[i].first).string());
      maps += " -map " + std::to_string(i + 1) + " -metadata:s:v:" + std::to_string(i) +
              " comment=" + shell_quote(pictures[i].second);
    }
    const std::filesystem::path out = folder / name;
    // ffmpeg takes the ID3 picture type from the stream's comment. Copying the video stream keeps
    // the picture bytes as they are, which the byte comparisons below rely on.
    EXPECT_TRUE(run_quietly("ffmpeg -nostdin -y " + inputs + " " + maps +
                            " -c:a libmp3lame -c:v copy -id3v2_version 3 " +
                            shell_quote(out.string())));
    return decode_ok(out);
  };

  const auto front = file_bytes(folder / "front.jpg");
  const auto other = file_bytes(folder / "other.png");

  // The front cover comes second and must still replace the picture found before it.
  const DecodedAudio front_after_other =
      with_pictures("front-after-other.mp3", {{"other.png", "Other"}, {"front.jpg", "Cover (front)"}});
  ASSERT_TRUE(front_after_other.tags.picture.has_value());
  EXPECT_FALSE(front_after_other.tags.picture->png);
  EXPECT_TRUE(std::ranges::equal(front_after_other.tags.picture->view(), front));

  // With no front cover among them, the first picture is kept and later ones do not replace it.
  const DecodedAudio first_stays =
      with_pictures("first-stays.mp3", {{"other.png", "Other"}, {"front.jpg", "Other"}});
  ASSERT_TRUE(first_stays.tags.picture.has_value());
  EXPECT_TRUE(first_stays.tags.picture->png);
  EXPECT_TRUE(std::ranges::equal(first_stays.tags.picture->view(), other));

  // Both claim to be the front cover, yet one is too large and the other is a GIF, so no picture
  // may be left.
  const DecodedAudio unfit = with_pictures(
      "unfit.mp3", {{"big.png", "Cover (front)"}, {"anim.gif", "Cover (front)"}});
  EXPECT_FALSE(unfit.tags.picture.has_value());
}

// Writes an ffmetadata file with the given chapters (start in ms, title).
std::filesystem::path chapter_file(const TempFolder& folder,
                                   const std::vector<std::pair<long, std::string>>& chapters) {
  std::string text = ";FFMETADATA1\n";
  for (const auto& [start, title] : chapters) {
    // The time base makes START count milliseconds, so 1500 is read back as 1.5 seconds. END is
    // only a filler one millisecond later; the tests look at starts and names.
    text += "[CHAPTER]\nTIMEBASE=1/1000\nSTART=" + std::to_string(start) +
            "\nEND=" + std::to_string(start + 1) + "\n";
    if (!title.empty()) {
      text += "title=" + title + "\n";
    }
  }
  // The name is the same for every call in a folder, so pass the file to with_chapters before
  // writing the next one.
  return folder.write("chapters.txt", text);
}

std::filesystem::path with_chapters(const TempFolder& folder, const char* name,
                                    const std::filesystem::path& chapters) {
  const std::filesystem::path out = folder / name;
  // The audio comes from input 0 and the chapters from input 1; the extension of the name picks
  // the container.
  EXPECT_TRUE(run_quietly("ffmpeg -nostdin -y -f lavfi -i " + shell_quote(kTone) + " -i " +
                          shell_quote(chapters.string()) +
                          " -map 0 -map_chapters 1 -c:a flac " + shell_quote(out.string())));
  return out;
}

TEST(DecodeMetadataTest, ChaptersOfAFile) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  TempFolder folder;
  const DecodedAudio untitled = decode_ok(
      with_chapters(folder, "untitled.mka", chapter_file(folder, {{0, ""}, {1500, ""}})));
  // Untitled chapters are kept with an empty name. Starts can be compared exactly because 1.5,
  // like 0.25 below, has an exact binary value.
  EXPECT_EQ(untitled.chapters, (std::vector<ChapterMark>{{0.0, ""}, {1.5, ""}}));

  const DecodedAudio long_name = decode_ok(with_chapters(
      folder, "long-name.mka", chapter_file(folder, {{250, std::string(300, 'n')}})));
  ASSERT_EQ(long_name.chapters.size(), 1u);
  // A name of 300 characters is cut to 200.
  EXPECT_EQ(long_name.chapters[0].name, std::string(200, 'n'));
  EXPECT_EQ(long_name.chapters[0].start_seconds, 0.25);

}

}  // namespace
}  // namespace sound_app::audio
