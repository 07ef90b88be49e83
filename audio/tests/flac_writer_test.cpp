/*
 * Encodes generated audio to FLAC in memory and checks the result from two sides: decoded again it
 * must give the exact integer samples, and at chosen offsets the bytes must equal values worked
 * out by hand. A shared helper turns a buffer into bytes, which then go to a decoder that also
 * reports frames and subframes, or through a temporary file to a command-line tool. The round
 * trips use values lying on exact integer steps, so equality can be demanded instead of a
 * tolerance. Each test builds its own input, so their order does not matter.
 */
#include "audio/flac/flac_writer.h"

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <string>
#include <vector>

#include "audio/export/pcm_writers.h"
#include "audio/export/sample_quantiser.h"
#include "audio/flac/flac_metadata.h"
#include "audio/tests/export_test_support.h"
#include "audio/tests/flac_decoding.h"
#include "audio/tests/peer_fixtures.h"
#include "base/testing/temp_folder.h"
#include "base/testing/peer_tool.h"

namespace sound_app::audio {
namespace {

using testing::decode_flac;
using testing::make_buffer;
using testing::stepped_noise;
using testing::stepped_sine;
using testing::step_value;

// The check in here does not stop the caller: after a refused write the test goes on with whatever
// bytes the sink holds.
std::vector<std::uint8_t> encode(const dsp::AudioBuffer& buffer, std::uint16_t bits,
                                 const ExportMetadata& metadata = {},
                                 std::span<const Chapter> chapters = {}, bool dither = false) {
  base::MemorySink sink;
  auto written = write_flac(sink, buffer, bits, dither, metadata, chapters);
  EXPECT_TRUE(written.has_value()) << (written ? "" : written.error().message());
  return sink.bytes;
}

// The integer samples that the buffer's exact steps stand for.
std::vector<std::vector<std::int32_t>> expected_samples(const dsp::AudioBuffer& buffer, unsigned bits) {
  // The expected values come from the export code's own quantiser, so a match shows that coding
  // loses nothing after quantising, not that the quantiser itself is right.
  DitherState no_dither;
  std::vector<std::vector<std::int32_t>> samples;
  for (const auto& channel : buffer.channels) {
    auto& out = samples.emplace_back();
    for (const float value : channel) {
      out.push_back(quantise_sample(value, bits, no_dither));
    }
  }
  return samples;
}

// The name labels a failure and also becomes a file name in the peer tool test, so it must be
// valid as one.
struct RoundTripCase {
  std::string name;
  dsp::ChannelList channels;
  std::uint16_t bits;
};

// Shared by the library round trip and the peer tool test, so a case added here is run through
// both. The lengths are picked around the block size of 4096: 10000 frames make two full blocks
// and a short one of 1808, 9000 leave 808.
std::vector<RoundTripCase> round_trip_cases() {
  std::vector<RoundTripCase> cases;
  const auto sine = stepped_sine(10000, 0.01, 0.7, 16);
  cases.push_back({"silence", {std::vector<float>(9000, 0.0f), std::vector<float>(9000, 0.0f)}, 16});
  cases.push_back({"sine_mono", {sine}, 16});
  cases.push_back({"identical_channels", {sine, sine}, 16});
  std::vector<float> inverted(sine.size());
  for (std::size_t i = 0; i < sine.size(); ++i) inverted[i] = -sine[i];
  // Left minus right is twice the left here. At amplitude 0.7 that reaches about 45,900, beyond 16
  // signed bits, so a side channel would need its 17th bit.
  cases.push_back({"left_is_minus_right", {sine, inverted}, 16});
  cases.push_back({"noise", {stepped_noise(9000, 16, 1), stepped_noise(9000, 16, 2)}, 16});
  std::vector<float> full_scale(8192);
  for (std::size_t i = 0; i < full_scale.size(); ++i) {
    // Alternates 8,388,607 and -8,388,608, the two ends of the 24-bit range. Neighbours differ by
    // 16,777,215, which already takes 25 signed bits, and each further order of prediction doubles
    // that, so narrow residual arithmetic would overflow.
    full_scale[i] = i % 2 == 0 ? step_value((1 << 23) - 1, 24) : -1.0f;
  }
  cases.push_back({"full_scale_24_bit", {full_scale, stepped_noise(8192, 24, 3)}, 24});
  cases.push_back({"sine_24_bit", {stepped_sine(5000, 0.003, 0.9, 24)}, 24});
  for (unsigned channels = 1; channels <= 8; ++channels) {
    dsp::ChannelList list;
    for (unsigned c = 0; c < channels; ++c) {
      // Each channel has its own frequency, so swapped channels would show up as wrong samples.
      list.push_back(stepped_sine(5000, 0.002 * (c + 1), 0.5, 16));
    }
    cases.push_back({"channels_" + std::to_string(channels), list, 16});
  }
  // No frames at all, the shortest stream, and one frame below, at and above a full block; 4097
  // leaves a last block of a single sample.
  for (const std::size_t frames : {0, 1, 4095, 4096, 4097}) {
    cases.push_back({"frames_" + std::to_string(frames),
                     {stepped_sine(frames, 0.01, 0.5, 16), stepped_noise(frames, 16, 4)}, 16});
  }
  return cases;
}

TEST(FlacWriter, ReferenceDecoderGetsBackExactlyTheInput) {
  for (const auto& test : round_trip_cases()) {
    SCOPED_TRACE(test.name);
    const auto buffer = make_buffer(test.channels);
    const auto decoded = decode_flac(encode(buffer, test.bits));
    // Ends the whole test at the first case that does not decode, since the fields compared below
    // would mean nothing.
    ASSERT_TRUE(decoded.ok);
    EXPECT_EQ(decoded.channels, buffer.channels.size());
    EXPECT_EQ(decoded.bits, test.bits);
    EXPECT_EQ(decoded.sample_rate, 44100u);
    // Counts samples per channel, not over all channels.
    EXPECT_EQ(decoded.total_samples, buffer.frames());
    EXPECT_EQ(decoded.samples, expected_samples(buffer, test.bits));
  }
}

TEST(FlacWriter, FlacToolTestsTheWrittenFile) {
  ORV_REQUIRE_PEER_TOOL("flac");
  base::testing::TempFolder folder;
  for (const auto& test : round_trip_cases()) {
    SCOPED_TRACE(test.name);
    const auto path = folder.write(test.name + ".flac", encode(make_buffer(test.channels), test.bits));
    int status = 0;
    // With -t the tool decodes without writing output and compares the MD5 in STREAMINFO, so this
    // also checks the stored checksum. Only the exit status is judged.
    testing::run_command("flac -t -s " + testing::shell_quote(path.string()) + " 2>&1", &status);
    EXPECT_EQ(status, 0);
  }
}

// Each input is exactly one block of 4096 samples, so frame 0 holds the whole choice. The
// expectations pin the cheapest coding for inputs whose cost can be reasoned out; a change to how
// the writer estimates sizes can break them while the files still decode correctly.
TEST(FlacWriter, ChoosesStereoCodingAndSubframeKinds) {
  const auto sine = stepped_sine(4096, 0.01, 0.7, 16);
  std::vector<float> inverted(sine.size());
  for (std::size_t i = 0; i < sine.size(); ++i) inverted[i] = -sine[i];

  const auto identical = decode_flac(encode(make_buffer({sine, sine}), 16));
  ASSERT_EQ(identical.frames.size(), 1u);
  // Left minus right is zero throughout, so the side subframe, which is the second one, shrinks to
  // a constant and only the left channel has to be predicted.
  EXPECT_EQ(identical.frames[0].assignment, FLAC__CHANNEL_ASSIGNMENT_LEFT_SIDE);
  EXPECT_EQ(identical.frames[0].subframe_types[1], FLAC__SUBFRAME_TYPE_CONSTANT);
  EXPECT_EQ(identical.frames[0].subframe_types[0], FLAC__SUBFRAME_TYPE_FIXED);

  const auto opposite = decode_flac(encode(make_buffer({sine, inverted}), 16));
  // The side channel would be twice the left and so dearer than the right channel, which is merely
  // the left negated.
  EXPECT_EQ(opposite.frames[0].assignment, FLAC__CHANNEL_ASSIGNMENT_INDEPENDENT);

  const std::vector<float> constant(4096, 0.25f);
  const auto constants = decode_flac(encode(make_buffer({constant, constant}), 16));
  // Equal channels gain nothing from a side channel here: each is already a constant of 8 + 16
  // bits, while a side constant carries one more bit, 8 + 17.
  EXPECT_EQ(constants.frames[0].assignment, FLAC__CHANNEL_ASSIGNMENT_INDEPENDENT);

  const auto noise = decode_flac(encode(make_buffer({stepped_noise(4096, 16, 9)}), 16));
  // No predictor helps with noise, so the samples are stored as they are.
  EXPECT_EQ(noise.frames[0].subframe_types[0], FLAC__SUBFRAME_TYPE_VERBATIM);
}

TEST(FlacWriter, SilentChannelIsAConstantOfThreeBytes) {
  // fLaC, STREAMINFO (4 + 34), a 6-byte header (sync, codes, number 0, CRC-8),
  // one CONSTANT subframe of 8 + 16 bits, and the CRC-16.
  const auto bytes = encode(make_buffer({std::vector<float>(4096, 0.0f)}), 16);
  // 53 bytes in all. The frame starts at 42, after the marker and STREAMINFO, and its subframe at
  // 42 + 6 = 48. The size must hold before the bytes are indexed.
  ASSERT_EQ(bytes.size(), 4u + 38 + 6 + 3 + 2);
  // The subframe's header byte, where zero means CONSTANT with no wasted bits; the two bytes after
  // it are the 16-bit sample value.
  EXPECT_EQ(bytes[42 + 6], 0x00);
  EXPECT_EQ(bytes[42 + 7], 0x00);
  EXPECT_EQ(bytes[42 + 8], 0x00);
}

// With no samples there is no frame either, and the length and MD5 are still filled in. The rate,
// channel and depth bytes are packed without gaps: 44100 is 0x0AC44 in 20 bits, then channels less
// one (1) in 3 bits and bits less one (15) in 5, which gives 0A C4 42 F0.
TEST(FlacWriter, EmptyFileHasOnlyStreamInfo) {
  const auto bytes = encode(make_buffer({{}, {}}), 16);
  const std::vector<std::uint8_t> md5_of_nothing{0xd4, 0x1d, 0x8c, 0xd9, 0x8f, 0x00, 0xb2, 0x04,
                                                 0xe9, 0x80, 0x09, 0x98, 0xec, 0xf8, 0x42, 0x7e};
  ASSERT_EQ(bytes.size(), 42u);
  EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "fLaC");
  EXPECT_EQ(bytes[4], 0x80);  // STREAMINFO, last block
  // The low byte of the block's 24-bit length, which leaves out the 4-byte block header.
  EXPECT_EQ(bytes[7], 34);
  // Block sizes 4096, 4096, frame sizes 0, 0.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 8, bytes.begin() + 18),
            (std::vector<std::uint8_t>{0x10, 0x00, 0x10, 0x00, 0, 0, 0, 0, 0, 0}));
  // Rate 44100, 2 channels, 16 bits, 0 samples.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 18, bytes.begin() + 26),
            (std::vector<std::uint8_t>{0x0A, 0xC4, 0x42, 0xF0, 0, 0, 0, 0}));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 26, bytes.end()), md5_of_nothing);
}

// 4097 samples make one full block and one of a single sample.
TEST(FlacWriter, ShortLastBlockCarriesItsLength) {
  const auto bytes = encode(make_buffer({stepped_sine(4097, 0.01, 0.5, 16)}), 16);
  const auto decoded = decode_flac(bytes);
  ASSERT_EQ(decoded.frames.size(), 2u);
  EXPECT_EQ(decoded.frames[1].block_size, 1u);
  // The last frame: FF F8 70 08 01 00 00 CRC-8, then a CONSTANT subframe.
  const std::size_t last = bytes.size() - 2 - 3 - 8;
  // 70 says that a 16-bit block size follows and that the rate is the one in STREAMINFO; 08 is
  // mono at 16 bits; 01 is the frame number; 00 00 is the block size less one. The frame is 8 + 3
  // + 2 = 13 bytes long, which is how its start is found from the end.
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + last, bytes.begin() + last + 7),
            (std::vector<std::uint8_t>{0xFF, 0xF8, 0x70, 0x08, 0x01, 0x00, 0x00}));
  EXPECT_EQ(decoded.frames[1].subframe_types[0], FLAC__SUBFRAME_TYPE_CONSTANT);
}

// 50000 samples give 13 blocks, enough to be finished out of order when several threads share
// them. The arena caps how many threads can take part in TBB work started inside it, and execute
// returns only when the call is done, so the captured results are ready to compare.
TEST(FlacWriter, SameBytesWithOneWorkerAndWithAll) {
  const auto buffer = make_buffer(
      {stepped_noise(50000, 16, 5), stepped_sine(50000, 0.001, 0.8, 16)});
  std::vector<std::uint8_t> one_worker;
  tbb::task_arena(1).execute([&] { one_worker = encode(buffer, 16); });
  std::vector<std::uint8_t> all_workers;
  tbb::task_arena(8).execute([&] { all_workers = encode(buffer, 16); });
  EXPECT_EQ(one_worker, all_workers);
}

TEST(FlacWriter, DitheredSamplesAreTheWavWritersSamples) {
  std::vector<float> left(6000);
  for (std::size_t i = 0; i < left.size(); ++i) {
    // Not rounded to 16-bit steps, unlike the stepped inputs, so quantising has real fractions to
    // decide.
    left[i] = 0.3f * static_cast<float>(std::sin(0.01 * static_cast<double>(i)));
  }
  const auto buffer = make_buffer({left, left});
  ExportMetadata metadata;
  // The WAV writer is told to dither through the metadata, the FLAC writer through its argument;
  // both must be set for the samples to agree.
  metadata.dither = true;
  base::MemorySink flac;
  ASSERT_TRUE(write_flac(flac, buffer, 16, true, metadata, {}));
  base::MemorySink wav;
  ASSERT_TRUE(write_pcm_file(wav, buffer, PcmDepth::Int16, metadata, {}));
  const auto decoded = decode_flac(flac.bytes);
  ASSERT_TRUE(decoded.ok);
  std::vector<std::vector<std::int32_t>> from_wav(2);
  // Samples start after the 44-byte WAV header and alternate between channels: offset 44 goes to
  // channel 0, 46 to 1, 48 to 0. The loop runs to the end of the bytes, so a chunk written after
  // the samples would be taken for audio and fail the comparison.
  for (std::size_t at = 44; at + 1 < wav.bytes.size(); at += 2) {
    // The cast restores the sign: FF FF is first 65535, then -1.
    from_wav[(at - 44) / 2 % 2].push_back(static_cast<std::int16_t>(wav.bytes[at] | wav.bytes[at + 1] << 8));
  }
  EXPECT_EQ(decoded.samples, from_wav);
  // Both channels got the same input, so a difference can only come from dither drawn separately
  // for each. It also proves that dither was applied at all.
  EXPECT_NE(decoded.samples[0], decoded.samples[1]);
}

TEST(FlacWriter, RefusesWhatFlacCannotHold) {
  const std::vector<float> samples(10, 0.0f);
  struct Case {
    dsp::ChannelList channels;
    std::uint32_t rate;
    std::uint16_t bits;
    std::string message;
  };
  // The rate field has 20 bits, so 1,048,576 (2 to the 20th) is the first rate that does not fit.
  const std::vector<Case> cases{
      {{samples}, 44100, 32, "invalid request: FLAC is written at 16 or 24 bits"},
      {{samples}, 44100, 8, "invalid request: FLAC is written at 16 or 24 bits"},
      {dsp::ChannelList(9, samples), 44100, 16, "invalid request: FLAC holds 1 to 8 channels"},
      {{}, 44100, 16, "invalid request: FLAC holds 1 to 8 channels"},
      {{samples}, 1'048'576, 16, "invalid request: sample rate FLAC cannot hold"},
  };
  for (const auto& test : cases) {
    base::MemorySink sink;
    auto written = write_flac(sink, make_buffer(test.channels, test.rate), test.bits, false, {}, {});
    ASSERT_FALSE(written);
    EXPECT_EQ(written.error().message(), test.message);
    // A refusal has to come before the first byte is written, so that no partial file is left in
    // the sink.
    EXPECT_TRUE(sink.bytes.empty());
  }
  base::MemorySink sink;
  // The largest rate that 20 bits can hold is still accepted.
  EXPECT_TRUE(write_flac(sink, make_buffer({samples}, 1'048'575), 16, false, {}, {}));
}

TEST(FlacWriter, CommentsAndPictureReachMetaflac) {
  ORV_REQUIRE_PEER_TOOL("metaflac");
  base::testing::TempFolder folder;
  ExportMetadata metadata;
  metadata.title = "Interview";
  metadata.artist = "Ada";
  metadata.comment = "take 2";
  // The eight bytes of the PNG signature and three more, which makes the data length of 11
  // expected below. No type is passed in, so image/png has to be found from the bytes.
  metadata.picture = Picture::from_bytes({0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 1, 2, 3});
  ASSERT_TRUE(metadata.picture);
  // Times are in milliseconds: 3,723,004 is 1 h, 2 min, 3 s and 4 ms. The unnamed chapter gets no
  // NAME line, and the end times do not appear in the tags.
  const std::vector<Chapter> chapters{{"Intro", 0, 1500}, {"", 3'723'004, 4'000'000}};
  const auto path = folder.write(
      "tagged.flac", encode(make_buffer({stepped_sine(1000, 0.01, 0.5, 16)}), 16, metadata, chapters));
  const std::string quoted = testing::shell_quote(path.string());

  const std::string tags = testing::run_command("metaflac --export-tags-to=- " + quoted);
  EXPECT_EQ(tags,
            "TITLE=Interview\nARTIST=Ada\nCOMMENT=take 2\nCHAPTER001=00:00:00.000\n"
            "CHAPTER001NAME=Intro\nCHAPTER002=01:02:03.004\n");
  const std::string vendor = testing::run_command(
      "metaflac --list --block-type=VORBIS_COMMENT " + quoted + " | grep vendor");
  EXPECT_NE(vendor.find("audio-core"), std::string::npos);
  const std::string picture = testing::run_command(
      "metaflac --list --block-type=PICTURE " + quoted);
  EXPECT_NE(picture.find("type: 3"), std::string::npos);
  EXPECT_NE(picture.find("MIME type: image/png"), std::string::npos);
  EXPECT_NE(picture.find("data length: 11"), std::string::npos);
}

TEST(FlacMetadata, ChapterCommentsPutThePictureFirst) {
  const auto picture = Picture::from_bytes({0xFF, 0xD8, 0xFF, 0xE0});
  const std::vector<Chapter> chapters{{"Intro", 0, 10}, {"", 3'723'004, 3'800'000},
                                      {"Late", 400'000'000'000, 400'000'000'001}};
  const auto comments = chapter_comments(picture, chapters);
  // One picture, two lines for each of the two named chapters and one for the unnamed chapter.
  ASSERT_EQ(comments.size(), 6u);
  // Type 3, "image/jpeg", five zero fields, 4 bytes (base64 from Python's encoder).
  EXPECT_EQ(comments[0],
            "METADATA_BLOCK_PICTURE=AAAAAwAAAAppbWFnZS9qcGVnAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAE/9j/4A==");
  EXPECT_EQ(comments[1], "CHAPTER001=00:00:00.000");
  EXPECT_EQ(comments[2], "CHAPTER001NAME=Intro");
  EXPECT_EQ(comments[3], "CHAPTER002=01:02:03.004");
  // 400,000,000 seconds are 111,111 hours with 400 seconds over, so the hours grow past two digits
  // instead of wrapping or being cut.
  EXPECT_EQ(comments[4], "CHAPTER003=111111:06:40.000");
  EXPECT_EQ(comments[5], "CHAPTER003NAME=Late");
  EXPECT_EQ(chapter_comments(std::nullopt, {}), std::vector<std::string>{});
}

}  // namespace
}  // namespace sound_app::audio
