/*
 * Checks that decoding a file in parallel stretches gives exactly the samples, or the error, of
 * decoding it in one piece. Peer tools make the files, and each is decoded twice through
 * decode_with, once with a plan that cuts it into short stretches and once with a plan that never
 * splits. A counter in the plan tells how many seams between stretches were kept, so a test can
 * tell a real split from a quiet return to one decoder. Damaged files, limits and concealed Opus
 * frames go through the same comparison, and the last test looks at the plan alone.
 */
#include <gtest/gtest.h>

#include <oneapi/tbb/task_arena.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "audio/file_extension.h"
#include "audio/ffmpeg_input.h"
#include "audio/opus/ogg_page_writer.h"
#include "audio/regular_file.h"
#include "audio/stretches/stretch_decode.h"
#include "audio/tests/flac_variable_blocks.h"
#include "audio/tests/peer_fixtures.h"
#include "base/testing/peer_tool.h"
#include "base/byte_sink.h"
#include "base/testing/temp_folder.h"

extern "C" {
#include <opus/opus.h>
}

namespace sound_app::audio {
namespace {

using base::testing::TempFolder;
using testing::run_quietly;
using testing::shell_quote;

// Enough threads that the stretches of a short file meet on different ones.
constexpr int kWorkers = 4;

// No track is infinitely long, so this plan never splits. Its result is the reference for the
// others.
const StretchPlan kOnePiece{.shortest_seconds = std::numeric_limits<double>::infinity()};

// A shortest length of zero lets even these short files be split, into stretches of about the
// given number of packets.
StretchPlan in_stretches_of(std::size_t packets) {
  return StretchPlan{.shortest_seconds = 0.0, .stretch_packets = packets};
}

// Opens the file anew on each call, so two decodes share no read position. A file that cannot be
// opened comes back as an AudioError, like a failed decode.
std::expected<DecodedAudio, base::AudioError> decode_with(const std::filesystem::path& path,
                                                          const StretchPlan& plan,
                                                          const session::AudioLimits& limits = {}) {
  auto file = RegularFile::open(path);
  if (!file) {
    return std::unexpected(base::AudioError(file.error()));
  }
  // An arena of its own fixes the number of threads whatever the surrounding scheduler uses.
  // execute returns only when the decode is done, so the lambda can refer to the locals here.
  tbb::task_arena arena(kWorkers);
  return arena.execute([&] { return decode_stream_with_plan(*file, decoder_hint(path), limits, plan); });
}

// The lines a shell command prints.
std::vector<std::string> output_lines(const std::string& command) {
  // Stays empty when the command cannot be started or prints nothing, so callers compare counts
  // rather than expect an error.
  std::vector<std::string> lines;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) {
    return lines;
  }
  char line[256];
  // fgets takes at most 255 characters at a time, so a longer line would arrive as several
  // entries. The numbers ffprobe prints here are far shorter.
  while (std::fgets(line, sizeof line, pipe) != nullptr) {
    lines.emplace_back(line, std::strcspn(line, "\r\n"));
  }
  ::pclose(pipe);
  return lines;
}

// The frames ffprobe decodes from the file's first audio track.
std::uint64_t ffprobe_frames(const std::filesystem::path& file) {
  std::uint64_t frames = 0;
  for (const std::string& line :
       output_lines("ffprobe -v error -select_streams a:0 -show_entries frame=nb_samples -of csv=p=0 " +
                    shell_quote(file.string()))) {
    // Reads the digits at the start of the line. A line without any would throw and end the test.
    frames += std::stoull(line);
  }
  return frames;
}

// Where ffprobe finds each packet of the first audio track.
std::vector<std::uint64_t> packet_positions(const std::filesystem::path& file) {
  // These are byte offsets in packet order. The tests use them to count packets, to aim damage at
  // a chosen frame and to join FLAC files block by block.
  std::vector<std::uint64_t> positions;
  for (const std::string& line :
       output_lines("ffprobe -v error -select_streams a:0 -show_entries packet=pos -of csv=p=0 " +
                    shell_quote(file.string()))) {
    if (!line.empty()) {  // the lines of side data are empty
      positions.push_back(std::stoull(line));
    }
  }
  return positions;
}

// Overwrites `count` bytes of the file at `offset` with `value`.
void overwrite(const std::filesystem::path& file, std::uint64_t offset, std::size_t count, char value) {
  // Opening for both reading and writing keeps the rest of the file. Opening for writing alone
  // would empty it first.
  std::fstream stream(file, std::ios::binary | std::ios::in | std::ios::out);
  stream.seekp(static_cast<std::streamoff>(offset));
  const std::string bytes(count, value);
  stream.write(bytes.data(), static_cast<std::streamsize>(count));
}

// Two failures count as agreement when their kind and message match. An ASSERT in here leaves only
// this function, so callers that go on to read the samples check the result again themselves.
void expect_same_decode(const std::expected<DecodedAudio, base::AudioError>& ours,
                        const std::expected<DecodedAudio, base::AudioError>& one_piece) {
  // When only one decode failed, the text shown is the error of that one.
  ASSERT_EQ(ours.has_value(), one_piece.has_value())
      << (ours ? one_piece.error().message() : ours.error().message());
  if (!ours) {
    EXPECT_EQ(ours.error().kind(), one_piece.error().kind());
    EXPECT_EQ(ours.error().message(), one_piece.error().message());
    return;
  }
  EXPECT_EQ(ours->codec, one_piece->codec);
  EXPECT_EQ(ours->samples.sample_rate, one_piece->samples.sample_rate);
  ASSERT_EQ(ours->samples.channels.size(), one_piece->samples.channels.size());
  for (std::size_t c = 0; c < ours->samples.channels.size(); ++c) {
    const std::vector<float>& a = ours->samples.channels[c];
    const std::vector<float>& b = one_piece->samples.channels[c];
    ASSERT_EQ(a.size(), b.size()) << "channel " << c;
    // Compares the bits, not the values: 0.0 and -0.0 differ here, and so does any rounding that a
    // differently primed decoder would leave.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "channel " << c;
  }
}

class StretchDecodeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* tool : {"sox", "flac", "lame", "opusenc", "ffmpeg", "ffprobe"}) {
      ORV_REQUIRE_PEER_TOOL(tool);
    }
  }

  // Eight seconds of noise that swells and fades, so that MP3 switches blocks.
  std::filesystem::path source(unsigned rate, unsigned channels, unsigned bits) const {
    // The name holds all three parameters, so sources of different shapes do not overwrite each
    // other within a test.
    const std::filesystem::path wav =
        folder_ / ("source-" + std::to_string(rate) + "-" + std::to_string(channels) + "-" +
                   std::to_string(bits) + ".wav");
    // With -R sox seeds its noise the same way each time, so asking again for the same shape gives
    // the same audio.
    EXPECT_TRUE(run_quietly("sox -R -n -r " + std::to_string(rate) + " -c " + std::to_string(channels) +
                            " -b " + std::to_string(bits) + " " + shell_quote(wav.string()) +
                            " synth 8 pinknoise synth 8 sine amod 2 tremolo 3 70 gain -3"));
    return wav;
  }

  // Runs the peer with the source and the output in place of {in} and {out}.
  std::filesystem::path make(const std::string& name, const std::filesystem::path& in,
                             const std::string& command) const {
    const std::filesystem::path out = folder_ / name;
    std::string filled = command;
    // The counts 4 and 5 are the lengths of the placeholders. Each command must hold both, since a
    // failed find would make replace throw, and only the first of each is filled in.
    filled.replace(filled.find("{in}"), 4, shell_quote(in.string()));
    filled.replace(filled.find("{out}"), 5, shell_quote(out.string()));
    EXPECT_TRUE(run_quietly(filled)) << filled;
    return out;
  }

  TempFolder folder_;
};

struct FileCase {
  const char* name;
  unsigned rate, channels, bits;
  const char* command;
  // Chosen so that eight seconds fill at least four stretches. At 44,100 Hz they are 352,800
  // frames, or 87 FLAC blocks of 4096, which make six stretches of 16.
  std::size_t stretch_packets;
  bool split = true;  // false for a stream the seams cannot stand on
};

TEST_F(StretchDecodeTest, DecodesRealFilesToTheSamplesOfOneDecode) {
  // The rows vary what can upset a seam: bit depth, block size, bit rate, tags and padding at the
  // front, and Opus frames from 2.5 to 40 ms. The junk row puts 3000 zero bytes before the first
  // MP3 frame and names its output through dd, because run_quietly sends standard output to
  // /dev/null.
  const FileCase cases[] = {
      {"s16-stereo-44k.flac", 44100, 2, 16, "flac -5 -s -f {in} -o {out}", 16},
      {"s16-mono-44k.flac", 44100, 1, 16, "flac -5 -s -f {in} -o {out}", 16},
      {"s24-stereo-96k.flac", 96000, 2, 24, "flac -5 -s -f {in} -o {out}", 16},
      {"s24-mono-96k.flac", 96000, 1, 24, "flac -5 -s -f {in} -o {out}", 16},
      {"small-blocks.flac", 44100, 2, 16, "flac -5 -b 1152 -s -f {in} -o {out}", 40},
      {"cbr.mp3", 44100, 2, 16, "lame --quiet -b 192 {in} {out}", 40},
      {"vbr-xing.mp3", 44100, 2, 16, "lame --quiet -V 2 {in} {out}", 40},
      {"vbr-no-xing.mp3", 44100, 2, 16, "lame --quiet -V 2 -t {in} {out}", 40},
      {"mono.mp3", 44100, 1, 16, "lame --quiet -m m -b 96 {in} {out}", 40},
      {"32k.mp3", 32000, 2, 16, "lame --quiet -b 128 {in} {out}", 40},
      {"low-rate.mp3", 44100, 2, 16, "lame --quiet -b 32 {in} {out}", 40},
      {"mpeg-2.5.mp3", 44100, 1, 16, "lame --quiet --resample 8 -b 8 {in} {out}", 24},
      {"id3v2.mp3", 44100, 2, 16, "lame --quiet -b 192 --tt Seams --add-id3v2 --pad-id3v2-size 4096 {in} {out}", 40},
      {"junk-first.mp3", 44100, 2, 16, "lame --quiet -b 192 {in} - | (head -c 3000 /dev/zero; cat) | dd status=none of={out}", 40},
      {"free-format.mp3", 44100, 2, 16, "lame --quiet --freeformat -b 320 {in} {out}", 40, false},
      // A stretch of Opus packets holds the 64 that prime the decoder after it.
      {"music.opus", 48000, 2, 16, "opusenc --quiet --bitrate 128 {in} {out}", 100},
      {"speech-bitrate-mono.opus", 48000, 1, 16, "opusenc --quiet --bitrate 12 {in} {out}", 100},
      {"hybrid.opus", 48000, 2, 16, "opusenc --quiet --bitrate 24 {in} {out}", 100},
      {"short-frames.opus", 44100, 2, 24, "opusenc --quiet --framesize 2.5 --bitrate 96 {in} {out}", 400},
      {"long-frames.opus", 48000, 2, 16, "opusenc --quiet --framesize 40 --bitrate 64 --hard-cbr {in} {out}", 66},
      {"ffmpeg.opus", 48000, 2, 16, "ffmpeg -v error -i {in} -c:a libopus -b:a 96k {out}", 100},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::filesystem::path file = make(c.name, source(c.rate, c.channels, c.bits), c.command);
    std::size_t kept_seams = 0;
    StretchPlan plan = in_stretches_of(c.stretch_packets);
    // The decode reports through this pointer, so the counter has to outlive the call.
    plan.kept_seams = &kept_seams;
    const auto ours = decode_with(file, plan);
    expect_same_decode(ours, decode_with(file, kOnePiece));
    if (!c.split) {  // whatever FFmpeg makes of it, from one decoder
      EXPECT_EQ(kept_seams, 0u);
      continue;
    }
    ASSERT_TRUE(ours);
    // ffprobe's count is an outside check. Without it, a loss that both of our decodes share would
    // pass as agreement.
    EXPECT_EQ(ours->samples.frames(), ffprobe_frames(file));
    // Eight seconds make at least four stretches.
    EXPECT_GE(kept_seams, 3u);
  }
}

TEST_F(StretchDecodeTest, DecodesAFileOfWholeStretchesToTheSamplesOfOneDecode) {
  // Three stretches of 16 blocks of 4096 frames, and nothing after them.
  const std::filesystem::path file =
      make("whole.flac", source(44100, 2, 16),
           "sox {in} -t wav - trim 0 196608s | flac -5 -b 4096 -s -f - -o {out}");
  // Makes sure of the layout the test rests on: 196,608 / 4096 = 48 packets, exactly 3 * 16. With
  // one packet more or less the file would no longer end on the edge of a stretch.
  ASSERT_EQ(packet_positions(file).size(), 48u);
  const auto ours = decode_with(file, in_stretches_of(16));
  expect_same_decode(ours, decode_with(file, kOnePiece));
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours->samples.frames(), 196'608u);
}

TEST_F(StretchDecodeTest, DecodesVariableBlockSizesToTheSamplesOfOneDecode) {
  // 40 blocks of 4096 frames, then blocks of 1152.
  const std::filesystem::path wav = source(44100, 2, 16);
  // 163,840 samples are exactly 40 blocks of 4096, so the first part has no short block in the
  // middle of the joined file.
  const std::filesystem::path first =
      make("first.flac", wav, "sox {in} -t wav - trim 0 163840s | flac -5 -b 4096 -s -f - -o {out}");
  const std::filesystem::path rest =
      make("rest.flac", wav, "sox {in} -t wav - trim 163840s | flac -5 -b 1152 -s -f - -o {out}");
  const std::filesystem::path file = folder_ / "variable.flac";
  // Each part names its file, where its packets begin and its block size. The change of size comes
  // at packet 40, inside the third stretch of 16, so a packet's number alone no longer gives its
  // first frame.
  const testing::FixedBlockPart parts[] = {{first, packet_positions(first), 4096},
                                           {rest, packet_positions(rest), 1152}};
  testing::join_as_variable_blocks(parts, file);

  std::size_t kept_seams = 0;
  StretchPlan plan = in_stretches_of(16);
  plan.kept_seams = &kept_seams;
  const auto ours = decode_with(file, plan);
  expect_same_decode(ours, decode_with(file, kOnePiece));
  ASSERT_TRUE(ours);
  EXPECT_EQ(ours->samples.frames(), 352'800u);
  EXPECT_EQ(ffprobe_frames(file), 352'800u);
  // 40 blocks and another 165 of up to 1152 frames make 205 packets, or 13 stretches with 12 seams
  // between them.
  EXPECT_GE(kept_seams, 10u);
}

struct Damage {
  const char* name;
  const char* command;
  std::size_t stretch_packets;
  std::size_t offset_in_frame;  // where the damage begins, from the frame's start
  std::size_t length;
};

TEST_F(StretchDecodeTest, DamageNearASeamGivesWhatOneDecodeGives) {
  const Damage damages[] = {
      {"body.flac", "flac -5 -s -f {in} -o {out}", 16, 40, 64},
      {"header.flac", "flac -5 -s -f {in} -o {out}", 16, 0, 8},
      {"body.mp3", "lame --quiet -b 128 {in} {out}", 40, 100, 64},
      {"header.mp3", "lame --quiet -b 128 {in} {out}", 40, 0, 4},
      {"body.opus", "opusenc --quiet --bitrate 64 {in} {out}", 100, 40, 64},
  };
  session::AudioLimits no_damage_allowed;
  // Allows no bad packet at all, so damage that the default limits may pass over can become an
  // error here. Either way both decodes must agree.
  no_damage_allowed.max_bad_packets_in_row = 0;
  for (const Damage& damage : damages) {
    const std::filesystem::path clean = make(damage.name, source(44100, 2, 16), damage.command);
    const std::vector<std::uint64_t> positions = packet_positions(clean);
    // The first packet of the third stretch, counted from 0: with stretches of 16, packets 0 to 31
    // fill the first two and 32 begins the next. The damage then falls just before, on and just
    // after that edge.
    const std::size_t seam = 2 * damage.stretch_packets;
    ASSERT_GT(positions.size(), seam + 2) << damage.name;
    for (std::size_t frame : {seam - 1, seam, seam + 1}) {
      SCOPED_TRACE(std::string(damage.name) + ", frame " + std::to_string(frame));
      const std::filesystem::path file = folder_ / ("damaged-" + std::to_string(frame) + "-" + damage.name);
      // Starts from the clean file each time, so the damage of one round does not add to that of
      // another.
      std::filesystem::copy_file(clean, file, std::filesystem::copy_options::overwrite_existing);
      overwrite(file, positions[frame] + damage.offset_in_frame, damage.length, '\x5a');
      for (const session::AudioLimits& limits : {session::AudioLimits{}, no_damage_allowed}) {
        // The test does not say whether a damaged file decodes, only that splitting it changes
        // nothing about the outcome.
        expect_same_decode(decode_with(file, in_stretches_of(damage.stretch_packets), limits),
                           decode_with(file, kOnePiece, limits));
      }
    }
  }
}

TEST_F(StretchDecodeTest, LimitsMetInsideAStretchFailAsInOneDecode) {
  const std::filesystem::path flac = make("limits.flac", source(44100, 2, 16), "flac -5 -s -f {in} -o {out}");
  const std::filesystem::path mp3 = make("limits.mp3", source(44100, 2, 16), "lame --quiet -b 192 {in} {out}");
  session::AudioLimits few_packets;
  // In the FLAC file this falls inside the third stretch, packets 32 to 47. In the MP3 file it
  // falls where the second stretch of 40 begins.
  few_packets.max_packets = 40;
  session::AudioLimits few_samples;
  // Room for 150,000 frames of two channels, out of 352,800, so the limit is met well inside the
  // file.
  few_samples.max_samples = 2 * 150'000;
  for (const auto& [file, stretch] : {std::pair{flac, std::size_t{16}}, std::pair{mp3, std::size_t{40}}}) {
    for (const session::AudioLimits& limits : {few_packets, few_samples}) {
      SCOPED_TRACE(file.filename().string() + ", at most " + std::to_string(limits.max_packets) +
                   " packets and " + std::to_string(limits.max_samples) + " samples");
      const auto ours = decode_with(file, in_stretches_of(stretch), limits);
      // Both decodes have to fail. Without this line, two decodes that ignored the limit would
      // agree and pass.
      ASSERT_FALSE(ours);
      expect_same_decode(ours, decode_with(file, kOnePiece, limits));
    }
  }
}

// Writes the Ogg Opus file's track again with the packets at the given
// indices cut to their first byte: a table of contents whose frame is left
// out, as discontinuous transmission leaves out silence, which the decoder
// conceals.
void write_with_frames_left_out(const std::filesystem::path& from, const std::filesystem::path& to,
                              std::initializer_list<std::size_t> cut_packets) {
  auto file = RegularFile::open(from);
  ASSERT_TRUE(file);
  auto input = FfmpegInput::open(*file, "opus");
  ASSERT_TRUE(input);
  AVFormatContext* format = (*input)->context();
  ASSERT_GE(avformat_find_stream_info(format, nullptr), 0);
  const AVCodecParameters& parameters = *format->streams[0]->codecpar;
  base::MemorySink sink;
  OggPageWriter writer(sink, 1);
  // The Opus header comes first, on a page of its own, and the tags end a page too, so that audio
  // starts on a fresh one. Neither holds audio, so their granule position stays 0.
  ASSERT_TRUE(writer.add({parameters.extradata, static_cast<std::size_t>(parameters.extradata_size)}, 0,
                         OggPageWriter::End::EndPage));
  // The smallest valid tags packet: the 8-byte name, a vendor string of length 0 and a count of 0
  // comments, each a 4-byte number.
  const std::uint8_t tags[] = {'O', 'p', 'u', 's', 'T', 'a', 'g', 's', 0, 0, 0, 0, 0, 0, 0, 0};
  ASSERT_TRUE(writer.add(tags, 0, OggPageWriter::End::EndPage));
  std::vector<std::vector<std::uint8_t>> packets;
  PacketPtr packet(av_packet_alloc());
  while (av_read_frame(format, packet.get()) >= 0) {
    // Copies the bytes, because the packet's own data is released by the unref that follows.
    packets.emplace_back(packet->data, packet->data + packet->size);
    av_packet_unref(packet.get());
  }
  std::int64_t granule = 0;
  for (std::size_t i = 0; i < packets.size(); ++i) {
    // Counts from the whole packet even when it is about to be cut, so the time of a left-out
    // frame still passes and later pages keep their positions. A 20 ms packet adds 960.
    granule += opus_packet_get_nb_samples(packets[i].data(), static_cast<opus_int32>(packets[i].size()), 48000);
    const bool cut = std::ranges::find(cut_packets, i) != cut_packets.end();
    // The last packet must end the stream. Before that a page ends after every 50 packets, at
    // indices 49, 99 and so on.
    const auto end = i + 1 == packets.size() ? OggPageWriter::End::EndStream
                     : i % 50 == 49           ? OggPageWriter::End::EndPage
                                              : OggPageWriter::End::Continue;
    const std::span<const std::uint8_t> whole(packets[i]);
    ASSERT_TRUE(writer.add(cut ? whole.first(1) : whole, granule, end));
  }
  // The temporary stream closes at the end of this statement, so the file is complete when the
  // function returns.
  std::ofstream(to, std::ios::binary)
      .write(reinterpret_cast<const char*>(sink.bytes.data()), static_cast<std::streamsize>(sink.bytes.size()));
}

TEST_F(StretchDecodeTest, OpusStretchesWithConcealedFramesAreLeftToTheDecoderBefore) {
  // A frame left out is concealed from what the decoder has settled to,
  // beyond the samples a seam compares.
  const std::filesystem::path clean = make("clean.opus", source(48000, 2, 16), "opusenc --quiet {in} {out}");
  const std::filesystem::path lossy = folder_ / "lossy.opus";
  // With stretches of 100 packets, 101 to 106 lie in the second stretch and 301 to 306 in the
  // fourth, each close behind the seam that opens it.
  write_with_frames_left_out(clean, lossy, {101, 102, 103, 104, 105, 106, 301, 302, 303, 304, 305, 306});
  std::size_t clean_seams = 0;
  std::size_t lossy_seams = 0;
  StretchPlan plan = in_stretches_of(100);
  plan.kept_seams = &clean_seams;
  expect_same_decode(decode_with(clean, plan), decode_with(clean, kOnePiece));
  // The same plan now counts into the other variable, so the two totals can be compared.
  plan.kept_seams = &lossy_seams;
  const auto ours = decode_with(lossy, plan);
  expect_same_decode(ours, decode_with(lossy, kOnePiece));
  ASSERT_TRUE(ours);
  EXPECT_GE(ours->samples.frames(), 384'000u);  // the eight seconds, with the encoder's padding
  // The second and fourth stretches hold frames left out.
  EXPECT_GE(clean_seams, 3u);
  // Exactly two seams are given up, the ones that open the stretches with left-out frames. A
  // larger loss would mean that one concealed stretch also costs its neighbours their split.
  EXPECT_EQ(lossy_seams, clean_seams - 2);
}

// The stretch plan the file's track gets under `plan`.
std::optional<std::size_t> stretches_for(const std::filesystem::path& path, const StretchPlan& plan) {
  // Opens the track as far as the plan needs and decodes no audio. The result is the number of
  // packets in a stretch, or nothing when the track is to be decoded in one piece.
  auto file = RegularFile::open(path);
  EXPECT_TRUE(file);
  auto input = FfmpegInput::open(*file, decoder_hint(path));
  EXPECT_TRUE(input);
  AVFormatContext* format = (*input)->context();
  // Has to run before the plan is asked for: it reads into the file to fill in stream details that
  // the container's header may lack.
  EXPECT_GE(avformat_find_stream_info(format, nullptr), 0);
  const int stream = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  EXPECT_GE(stream, 0);
  return packets_per_stretch(*format, *format->streams[stream], plan);
}

TEST_F(StretchDecodeTest, OnlyLongFlacMp3AndOggOpusTracksAreSplit) {
  const std::filesystem::path wav = source(48000, 2, 16);
  const std::filesystem::path flac = make("plan.flac", wav, "flac -5 -s -f {in} -o {out}");
  const std::filesystem::path mp3 = make("plan.mp3", wav, "lame --quiet -b 192 {in} {out}");
  const std::filesystem::path oga = make("plan.oga", wav, "flac -5 --ogg -s -f {in} -o {out}");
  const std::filesystem::path opus = make("plan.opus", wav, "opusenc --quiet {in} {out}");
  // Copies the Opus packets unchanged into Matroska, so this file differs from plan.opus in its
  // container only.
  const std::filesystem::path mka = make("plan.mka", opus, "ffmpeg -v error -i {in} -c copy {out}");
  const StretchPlan seven_seconds{.shortest_seconds = 7.0};
  // Five seconds of 4096-frame FLAC blocks, of 1152-frame MP3 frames, of 20 ms Opus packets.
  EXPECT_EQ(stretches_for(flac, seven_seconds), 59u);
  EXPECT_EQ(stretches_for(mp3, seven_seconds), 209u);
  EXPECT_EQ(stretches_for(opus, seven_seconds), 250u);
  EXPECT_EQ(stretches_for(mka, seven_seconds), std::nullopt);
  // The file lasts eight seconds, so a minimum of seven splits it and a minimum of nine does not.
  EXPECT_EQ(stretches_for(flac, StretchPlan{.shortest_seconds = 9.0}), std::nullopt);
  // The default plan's minimum is longer than eight seconds, which is why the other tests bring
  // plans of their own.
  EXPECT_EQ(stretches_for(mp3, StretchPlan{}), std::nullopt);
  EXPECT_EQ(stretches_for(wav, seven_seconds), std::nullopt);
  // This is FLAC inside Ogg. Neither the codec nor the container is enough alone, as both are
  // split in other pairings above.
  EXPECT_EQ(stretches_for(oga, seven_seconds), std::nullopt);
  // A stretch always holds the frames that prime the decoder of the next.
  EXPECT_EQ(stretches_for(mp3, in_stretches_of(1)), 11u);
  // The one packet asked for comes on top of the 64 that prime the next decoder.
  EXPECT_EQ(stretches_for(opus, in_stretches_of(1)), 65u);
}

}  // namespace
}  // namespace sound_app::audio
