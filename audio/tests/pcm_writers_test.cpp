/*
 * Checks the PCM writers byte for byte: single samples, whole WAV and AIFF files, and the size
 * limits of both formats. Expected files are laid out by hand with a ByteWriter while the writers
 * fill a sink in memory, so a wrong size field, pad byte or chunk order shows as a plain
 * difference. Dither is the stateful part: its generator moves on with each dithered sample, so an
 * expected value holds only when the draws are counted from the seed. A sink that runs out of room
 * and a buffer with too many channels cover failing writes.
 */
#include "audio/export/pcm_writers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "audio/export/pcm_sample.h"
#include "audio/tests/chunk_builder.h"
#include "audio/tests/export_test_support.h"

namespace sound_app::audio {
namespace {

using session::Marker;
using testing::ByteWriter;
using testing::Bytes;
using testing::make_buffer;

// Each call starts from a new default DitherState, so no noise gets in and the bytes depend on the
// arguments alone.
Bytes sample_bytes(float value, PcmDepth depth, bool big_endian = false) {
  Bytes bytes;
  DitherState no_dither;
  write_pcm_sample(bytes, value, depth, no_dither, big_endian);
  return bytes;
}

TEST(WritePcmSample, ScalesRoundsAndClamps) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Scaled by 32768 this is exactly 0.5, a tie. The cases expect ties to go away from zero: 0.5
  // gives 1, -0.5 gives -1 (FF FF) and 1.5 gives 2. Rounding ties to even would turn the first two
  // into 0.
  const float half_step = 0.5f / 32768.0f;
  struct Case {
    float value;
    PcmDepth depth;
    Bytes expected;
  };
  // Positive full scale is one step too large for a signed integer: 1.0 * 32768 = 32768 is held at
  // 32767, stored low byte first as FF 7F, while -1.0 reaches -32768 exactly. NaN and minus
  // infinity become silence rather than full scale. Float output is not clamped, so 2.0 stays 2.0.
  const std::vector<Case> cases{
      {1.0f, PcmDepth::Int16, {0xFF, 0x7F}},
      {-1.0f, PcmDepth::Int16, {0x00, 0x80}},
      {0.5f, PcmDepth::Int16, {0x00, 0x40}},
      {half_step, PcmDepth::Int16, {0x01, 0x00}},
      {-half_step, PcmDepth::Int16, {0xFF, 0xFF}},
      {3 * half_step, PcmDepth::Int16, {0x02, 0x00}},
      {2.0f, PcmDepth::Int16, {0xFF, 0x7F}},
      {nan, PcmDepth::Int16, {0x00, 0x00}},
      {-inf, PcmDepth::Int24, {0x00, 0x00, 0x00}},
      {1.0f, PcmDepth::Int24, {0xFF, 0xFF, 0x7F}},
      {-1.0f, PcmDepth::Int24, {0x00, 0x00, 0x80}},
      {1.0f, PcmDepth::Int32, {0xFF, 0xFF, 0xFF, 0x7F}},
      {-1.0f, PcmDepth::Int32, {0x00, 0x00, 0x00, 0x80}},
      {2.0f, PcmDepth::Float32, {0x00, 0x00, 0x00, 0x40}},
      {nan, PcmDepth::Float32, {0x00, 0x00, 0x00, 0x00}},
  };
  for (const auto& test : cases) {
    SCOPED_TRACE(testing::Bytes{} == test.expected ? "" : std::to_string(test.value));
    EXPECT_EQ(sample_bytes(test.value, test.depth), test.expected);
  }
  // Big-endian output holds the same value with the top byte first: 0.5 * 8388608 = 0x400000.
  EXPECT_EQ(sample_bytes(0.5f, PcmDepth::Int24, true), (Bytes{0x40, 0x00, 0x00}));
  EXPECT_EQ(sample_bytes(2.0f, PcmDepth::Float32, true), (Bytes{0x40, 0x00, 0x00, 0x00}));
}

TEST(WritePcmSample, DitherIsTriangularFromTheSeededGenerator) {
  DitherState state{.enabled = true};
  // A second copy of the generator, which must start where DitherState starts and draw in step
  // with it. One draw too many on either side would shift all the noise that follows.
  std::uint32_t x = 0x9E3779B9;
  // A 32-bit xorshift step. It keeps its state in x through the reference capture, so each call
  // continues from the last.
  const auto step = [&x] {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  };
  for (int i = 0; i < 1000; ++i) {
    // One sample takes two draws, and their order matters because the second is subtracted from
    // the first.
    const std::uint32_t r1 = step();
    const std::uint32_t r2 = step();
    // Dropping the low 8 bits leaves 24, so each draw becomes a number from 0 up to but not
    // including 1. The difference of two such numbers lies between -1 and 1 and is densest near 0,
    // which makes the distribution triangular.
    const double noise = (static_cast<double>(r1 >> 8) - static_cast<double>(r2 >> 8)) / 16777216.0;
    const double scaled = 0.1234 * 32768.0 + noise;
    // The same state serves all 1000 calls, so this also checks that a call draws exactly twice.
    // 0.1234 scales to about 4043.57, and with the noise the results range from 4043 to 4045.
    EXPECT_EQ(quantise_sample(0.1234f, 16, state),
              static_cast<std::int32_t>(std::round(static_cast<double>(0.1234f) * 32768.0 + noise)))
        << scaled;
  }
  DitherState float_state{.enabled = true};
  Bytes bytes;
  write_pcm_sample(bytes, 0.25f, PcmDepth::Float32, float_state, false);
  EXPECT_EQ(float_state.x, DitherState::kSeed);  // floats take no dither
  DitherState wide{.enabled = true};
  // 0.5 * 2^31 = 2^30, with no noise added although dither is enabled.
  EXPECT_EQ(quantise_sample(0.5f, 32, wide), 1 << 30);
  EXPECT_EQ(wide.x, DitherState::kSeed);  // nor do 32-bit integers
}

// Runs the WAV writer into memory. A failed write is reported with its message but does not stop
// the test, so the caller then compares whatever bytes reached the sink.
Bytes write_wav(const dsp::AudioBuffer& buffer, PcmDepth depth, const ExportMetadata& metadata = {},
                const std::vector<CarriedChunk>& carried = {}) {
  base::MemorySink sink;
  auto written = write_pcm_file(sink, buffer, depth, metadata, carried);
  EXPECT_TRUE(written) << (written ? "" : written.error().message());
  return sink.bytes;
}

TEST(WavWriter, FormatChunkPlainAndExtensible) {
  // The RIFF size leaves out its own 8-byte header: 4 for WAVE, 24 for the format chunk, 8 for the
  // data header and 4 for one float sample. That sample also sets the byte rate, 48000 * 4 =
  // 192000.
  const auto mono_float = write_wav(make_buffer({{0.5f}}, 48000), PcmDepth::Float32);
  EXPECT_EQ(mono_float,
            ByteWriter()
                .id("RIFF").u32(4 + 24 + 8 + 4).id("WAVE")
                .chunk("fmt ", ByteWriter().u16(3).u16(1).u32(48000).u32(192000).u16(4).u16(32).take())
                .chunk("data", sample_bytes(0.5f, PcmDepth::Float32))
                .take());

  const auto three = write_wav(make_buffer({{0.5f}, {0.0f}, {-1.0f}}), PcmDepth::Int16);
  // Three channels take the extensible form: 16 basic bytes, a length of 22 and the 22 bytes it
  // announces, 40 in all or 48 with the chunk header. The channel mask is 0, so no speaker
  // positions are claimed.
  const Bytes extensible = ByteWriter()
                               .u16(0xFFFE).u16(3).u32(44100).u32(44100 * 6).u16(6).u16(16)
                               .u16(22).u16(16).u32(0).u16(1)
                               .raw({0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA,
                                     0x00, 0x38, 0x9B, 0x71})
                               .take();
  EXPECT_EQ(three, ByteWriter()
                       .id("RIFF").u32(4 + 48 + 8 + 6).id("WAVE")
                       .chunk("fmt ", extensible)
                       .chunk("data", {0x00, 0x40, 0x00, 0x00, 0x00, 0x80})
                       .take());
}

TEST(WavWriter, MarkersRegionsAndTagsAfterTheData) {
  ExportMetadata metadata;
  metadata.title = "Hi";
  metadata.comment = "c";
  // One plain marker, one region with a note but no name, and one marker past what 32 bits can
  // count.
  metadata.markers = {Marker{"A", 44100, 0, ""}, Marker{"", 0, 1000, "first"},
                      Marker{"far", 5'000'000'000, 0, ""}};
  const auto bytes = write_wav(make_buffer({{0.0f}}), PcmDepth::Int16, metadata);

  // Cue ids count from 1 in marker order, and each position is written twice. 5,000,000,000 does
  // not fit in 32 bits, so it is held at 0xFFFFFFFF instead of wrapping to an unrelated place.
  const Bytes cue = ByteWriter()
                        .u32(3)
                        .u32(1).u32(44100).id("data").u32(0).u32(0).u32(44100)
                        .u32(2).u32(0).id("data").u32(0).u32(0).u32(0)
                        .u32(3).u32(0xFFFFFFFF).id("data").u32(0).u32(0).u32(0xFFFFFFFF)
                        .take();
  // Each marker gets a label, even an empty one. The note appears only for the marker that has
  // note text, and the ltxt entry only for the one with a length. All refer to the cue ids above.
  const Bytes adtl = ByteWriter()
                         .id("adtl")
                         .chunk("labl", ByteWriter().u32(1).text("A").zeros(1).take())
                         .chunk("labl", ByteWriter().u32(2).zeros(1).take())
                         .chunk("note", ByteWriter().u32(2).text("first").zeros(1).take())
                         .chunk("ltxt", ByteWriter().u32(2).u32(1000).id("rgn ").zeros(8).take())
                         .chunk("labl", ByteWriter().u32(3).text("far").zeros(1).take())
                         .take();
  const Bytes info = ByteWriter()
                         .id("INFO")
                         .chunk("INAM", ByteWriter().text("Hi").zeros(1).take())
                         .chunk("ICMT", ByteWriter().text("c").zeros(1).take())
                         .take();
  const Bytes chunks = ByteWriter()
                           .chunk("fmt ", testing::wav_format_body(1, 44100, 16))
                           .chunk("data", {0, 0})
                           .chunk("cue ", cue)
                           .chunk("LIST", adtl)
                           .chunk("LIST", info)
                           .take();
  EXPECT_EQ(bytes, testing::wav_file(chunks));
  // The INAM chunk: length 3, the letters, a zero byte and one pad byte.
  const Bytes inam{'I', 'N', 'A', 'M', 3, 0, 0, 0, 'H', 'i', 0, 0};
  // Searches for bytes spelled out by hand, so this check does not lean on ByteWriter's own
  // padding.
  EXPECT_NE(std::search(bytes.begin(), bytes.end(), inam.begin(), inam.end()), bytes.end());
}

TEST(WavWriter, PictureAloneGivesAnEmptyInfoList) {
  ExportMetadata metadata;
  metadata.picture = Picture::from_bytes({0xFF, 0xD8, 0xFF});
  const auto bytes = write_wav(make_buffer({{}}), PcmDepth::Int16, metadata);
  // The picture itself is not stored, but the info list still appears, 12 bytes long: the header,
  // a size of 4 and the word INFO.
  const Bytes tail = ByteWriter().chunk("LIST", ByteWriter().id("INFO").take()).take();
  // Stops here if the file is shorter than the tail, since the next line would step back past its
  // beginning.
  ASSERT_GE(bytes.size(), tail.size());
  EXPECT_EQ(Bytes(bytes.end() - static_cast<std::ptrdiff_t>(tail.size()), bytes.end()), tail);
}

TEST(WavWriter, OddDataGetsAPadByteThatTheRiffSizeCounts) {
  // One 24-bit mono sample is 3 bytes. The data chunk states 3, while the RIFF size counts 4
  // because it includes the pad byte.
  const auto bytes = write_wav(make_buffer({{0.5f}}), PcmDepth::Int24);
  EXPECT_EQ(bytes, ByteWriter()
                       .id("RIFF").u32(4 + 24 + 8 + 3 + 1).id("WAVE")
                       .chunk("fmt ", testing::wav_format_body(1, 44100, 24))
                       .chunk("data", {0x00, 0x00, 0x40})
                       .take());
}

TEST(WavWriter, CarriedChunksFollowTheFormatChunk) {
  // The id is a number whose low byte comes first in the file. Five bytes of content make the
  // chunk odd, so the one after it also depends on the padding.
  const CarriedChunk ixml{0x4C4D5869, {'<', 'x', '/', '>', '!'}};  // "iXML"
  const CarriedChunk bext{0x74786562, Bytes(602, 7)};              // "bext"
  const auto bytes = write_wav(make_buffer({{0.0f}}), PcmDepth::Int16, {}, {ixml, bext});
  const Bytes chunks = ByteWriter()
                           .chunk("fmt ", testing::wav_format_body(1, 44100, 16))
                           .chunk("iXML", ixml.bytes)
                           .chunk("bext", bext.bytes)
                           .chunk("data", {0, 0})
                           .take();
  EXPECT_EQ(bytes, testing::wav_file(chunks));
}

TEST(WavWriter, SamplesAreInterleavedAndTheStagingBufferFlushes) {
  // 40000 stereo 16-bit frames span several staging runs.
  std::vector<float> left(40000);
  std::vector<float> right(40000);
  for (std::size_t i = 0; i < left.size(); ++i) {
    // Left counts in whole 16-bit steps and right is its negative, so swapped channels or a lost
    // frame show in the values.
    left[i] = testing::step_value(static_cast<std::int64_t>(i % 3000), 16);
    right[i] = -left[i];
  }
  const auto bytes = write_wav(make_buffer({left, right}), PcmDepth::Int16);
  // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
  // header.
  ASSERT_EQ(bytes.size(), 44u + 160000);
  for (const std::size_t frame : {0, 1, 16000, 39999}) {
    // Frame 16000 starts at 44 + 64000 = 64044 and holds 16000 % 3000 = 1000 on the left and -1000
    // on the right.
    const auto at = 44 + frame * 4;
    const auto l = static_cast<std::int16_t>(bytes[at] | bytes[at + 1] << 8);
    const auto r = static_cast<std::int16_t>(bytes[at + 2] | bytes[at + 3] << 8);
    EXPECT_EQ(l, static_cast<std::int16_t>(frame % 3000));
    EXPECT_EQ(r, -l);
  }
}

TEST(WavWriter, DitherRunsOnAcrossChannelsAndRepeatsPerFile) {
  // Both channels hold the same value, so only the noise can make them differ. Restarting the
  // generator for each channel would give them equal bytes.
  const std::vector<float> same(2000, 0.3f);
  ExportMetadata metadata;
  metadata.dither = true;
  const auto buffer = make_buffer({same, same});
  const auto first = write_wav(buffer, PcmDepth::Int16, metadata);
  // A second write must start from the seed again, so exporting the same audio twice gives
  // identical files.
  EXPECT_EQ(first, write_wav(buffer, PcmDepth::Int16, metadata));
  std::size_t differing = 0;
  for (std::size_t at = 44; at + 3 < first.size(); at += 4) {
    // Counts the stereo frames whose left and right samples differ in either byte.
    differing += first[at] != first[at + 2] || first[at + 1] != first[at + 3];
  }
  EXPECT_GT(differing, 100u);
}

// Takes `room` bytes, then fails as a full disk does.
class FullDiskSink final : public base::ByteSink {
 public:
  explicit FullDiskSink(std::size_t room) : room_(room) {}
  // A write that does not fit is refused whole: nothing is taken and the room stays as it was, so
  // a smaller write could still succeed. position() counts accepted bytes only.
  std::expected<void, base::IoError> write(std::span<const std::uint8_t> bytes) override {
    if (bytes.size() > room_) {
      return std::unexpected(base::IoError::from_errno(ENOSPC));
    }
    room_ -= bytes.size();
    taken_ += bytes.size();
    return {};
  }
  std::uint64_t position() const override { return taken_; }

 private:
  std::size_t room_;
  std::uint64_t taken_ = 0;
};

TEST(PcmWriters, ASinkFailingMidStreamIsAnIoError) {
  // 100,000 mono samples make 200,000 bytes at 16 bits and 300,000 at 24, both well past the
  // 70,000 the sinks accept.
  const auto buffer = make_buffer({std::vector<float>(100000, 0.1f)});
  FullDiskSink wav_sink(70000);
  const auto wav = write_pcm_file(wav_sink, buffer, PcmDepth::Int16, {}, {});
  ASSERT_FALSE(wav);
  EXPECT_EQ(wav.error(), base::AudioError(base::IoError::from_errno(ENOSPC)));
  FullDiskSink aiff_sink(70000);
  const auto aiff = write_aiff_file(aiff_sink, buffer, PcmDepth::Int24, false);
  ASSERT_FALSE(aiff);
  EXPECT_EQ(aiff.error().kind(), base::AudioError::Kind::Io);
}

TEST(WavWriter, RefusesBeforeWritingAnything) {
  base::MemorySink sink;
  // One channel more than a 16-bit channel count can hold, with no frames, so the buffer costs
  // little.
  const auto channels = dsp::AudioBuffer::silent(44100, 65'536, 0);
  auto written = write_pcm_file(sink, channels, PcmDepth::Int16, {}, {});
  ASSERT_FALSE(written);
  EXPECT_EQ(written.error().message(), "invalid request: too many channels");
  // The check has to come before the header is written, or a refused export would leave the start
  // of a file behind.
  EXPECT_TRUE(sink.bytes.empty());
}

TEST(PcmSizes, WavLimitIsFourGigabytes) {
  // 4 + 24 (fmt) + 8 + data (+ its pad byte) + tail must stay below 2^32; odd
  // data counts its pad byte, so the largest data that fits is even.
  const std::uint64_t largest = (std::uint64_t{1} << 32) - 38;
  // The size is 4 + 24 + 8 + 2^32 - 38 = 2^32 - 2. A tail of one byte reaches the last value 32
  // bits can hold, and a tail of two passes it.
  EXPECT_EQ(wav_riff_size(24, largest, 0), std::uint32_t{0xFFFFFFFE});
  EXPECT_EQ(wav_riff_size(24, largest, 1), std::uint32_t{0xFFFFFFFF});
  const base::AudioError too_large =
      base::AudioError::over_limit("WAV files cannot pass 4 GB; choose FLAC or a shorter range");
  // One more byte makes the data odd, and with its pad byte the total is exactly 2^32.
  EXPECT_EQ(wav_riff_size(24, largest + 1, 0).error(), too_large);
  EXPECT_EQ(wav_riff_size(24, largest, 2).error(), too_large);
}

TEST(PcmSizes, AiffLimitsOnFramesAndSize) {
  const std::uint64_t too_long = std::uint64_t{1} << 32;
  // With no channels there is no data, so only the 32-bit frame count can be the limit here. The
  // size stays 46 whatever the length.
  EXPECT_EQ(aiff_form_size(0, too_long - 1, PcmDepth::Int16), std::uint32_t{4 + 26 + 16});
  EXPECT_EQ(aiff_form_size(0, too_long, PcmDepth::Int16).error(),
            base::AudioError::over_limit("too long for AIFF"));
  // 4 + 26 + 16 + data: the largest mono 16-bit data that fits is 2^32 - 47 rounded down to even.
  const std::uint64_t frames = ((std::uint64_t{1} << 32) - 46) / 2 - 1;
  // These frames make 2^32 - 48 bytes of data and a size of 2^32 - 2. One more frame adds 2 bytes
  // and lands on 2^32.
  EXPECT_TRUE(aiff_form_size(1, frames, PcmDepth::Int16));
  EXPECT_EQ(aiff_form_size(1, frames + 1, PcmDepth::Int16).error(),
            base::AudioError::over_limit("AIFF files cannot pass 4 GB"));
}

Bytes write_aiff(const dsp::AudioBuffer& buffer, PcmDepth depth) {
  base::MemorySink sink;
  EXPECT_TRUE(write_aiff_file(sink, buffer, depth, false));
  return sink.bytes;
}

TEST(AiffWriter, IntegerFileLayout) {
  const auto bytes = write_aiff(make_buffer({{0.5f}, {-1.0f}}), PcmDepth::Int24);
  // The sample rate is an 80-bit extended float. Its exponent field 0x400E is the bias 16383 plus
  // 15, as 44100 lies between 2^15 and 2^16, and the mantissa then starts with 44100 itself,
  // 0xAC44.
  const Bytes comm = ByteWriter(true)
                         .u16(2).u32(1).u16(24)
                         .raw({0x40, 0x0E, 0xAC, 0x44, 0, 0, 0, 0, 0, 0})
                         .take();
  EXPECT_EQ(bytes, ByteWriter(true)
                       .id("FORM").u32(4 + 26 + 8 + 8 + 6).id("AIFF")
                       .id("COMM").u32(18).raw(comm)
                       .id("SSND").u32(14).u32(0).u32(0)
                       .raw({0x40, 0x00, 0x00, 0x80, 0x00, 0x00})
                       .take());
}

TEST(AiffWriter, FloatIsAiffC) {
  const auto bytes = write_aiff(make_buffer({{0.5f}}, 48000), PcmDepth::Float32);
  // Float samples need the AIFC form, whose COMM chunk also names the encoding. The name is a
  // length byte and 12 letters, 13 bytes in all, so a zero evens it out: 18 + 4 + 14 = 36.
  const Bytes comm = ByteWriter(true)
                         .u16(1).u32(1).u16(32)
                         .raw({0x40, 0x0E, 0xBB, 0x80, 0, 0, 0, 0, 0, 0})
                         .id("fl32").raw({12}).text("32-bit float").raw({0})
                         .take();
  ASSERT_EQ(comm.size(), 36u);
  EXPECT_EQ(bytes, ByteWriter(true)
                       .id("FORM").u32(4 + 44 + 16 + 12 + 4).id("AIFC")
                       .id("FVER").u32(4).u32(0xA2805140)
                       .id("COMM").u32(36).raw(comm)
                       .id("SSND").u32(12).u32(0).u32(0)
                       .raw({0x3F, 0x00, 0x00, 0x00})
                       .take());
}

TEST(AiffWriter, OddDataIsPadded) {
  const auto bytes = write_aiff(make_buffer({{0.0f}}), PcmDepth::Int24);
  // In order: FORM header and type, COMM chunk, SSND header with its two leading words, three
  // bytes of data and the pad byte.
  ASSERT_EQ(bytes.size(), 12u + 26 + 16 + 3 + 1);
  EXPECT_EQ(bytes.back(), 0);
}

}  // namespace
}  // namespace sound_app::audio
