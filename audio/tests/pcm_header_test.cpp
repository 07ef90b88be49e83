/*
 * Builds small WAV and AIFF heads in memory and checks which of them the PCM header check refuses,
 * and with what message. One table covers channel and bit-depth limits, chunk walking, cut-off
 * chunks and input that is not audio at all. A second test checks that the kind of error separates
 * an exceeded limit from damage.
 */
#include "audio/pcm_header.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/tests/chunk_builder.h"

namespace sound_app::audio {
namespace {

using base::AudioError;
using testing::aiff_file;
using testing::ByteWriter;
using testing::Bytes;
using testing::wav_file;
using testing::wav_format_body;

Bytes comm_body(std::uint16_t channels, std::uint16_t bits) {
  // The AIFF body is big-endian, hence the true. It has 2 + 4 + 2 + 10 = 18 bytes: channels, frame
  // count, bits per sample and the 80-bit sample rate, which stays zero because the rate plays no
  // part in these cases.
  return ByteWriter(true).u16(channels).u32(1000).u16(bits).zeros(10).take();
}

TEST(PcmHeaderTest, RefusesImpossibleFormatsInTheFirstFormatChunk) {
  struct Case {
    std::string name;
    Bytes head;
    std::optional<std::string> error;  // the message, nullopt when it passes
  };
  // Five bytes are an odd length, and RIFF pads chunks to an even size. A walk that forgets the
  // pad byte would look for the next chunk one byte too early and miss the format chunk behind it.
  const Bytes junk = ByteWriter().chunk("JUNK", Bytes(5, 0)).take();
  // No error means only that nothing was found to refuse. Heads that are too short, not audio, or
  // end before a format chunk pass as well. The two short-chunk cases declare a full size, 16 or
  // 18, but supply only 10 or 6 bytes.
  const std::vector<Case> cases = {
      {"stereo 16 bit", wav_file(ByteWriter().chunk("fmt ", wav_format_body(2, 44100, 16)).take()),
       std::nullopt},
      {"40 channels", wav_file(ByteWriter().chunk("fmt ", wav_format_body(40, 44100, 16)).take()),
       "over a limit: 40 channels"},
      {"0 channels", wav_file(ByteWriter().chunk("fmt ", wav_format_body(0, 44100, 16)).take()),
       "over a limit: 0 channels"},
      {"32 channels", wav_file(ByteWriter().chunk("fmt ", wav_format_body(32, 44100, 16)).take()),
       std::nullopt},
      {"0 bits", wav_file(ByteWriter().chunk("fmt ", wav_format_body(2, 44100, 0)).take()),
       "damaged audio data: 0 bits per sample"},
      {"65 bits", wav_file(ByteWriter().chunk("fmt ", wav_format_body(2, 44100, 65)).take()),
       "damaged audio data: 65 bits per sample"},
      {"64 bits", wav_file(ByteWriter().chunk("fmt ", wav_format_body(2, 44100, 64)).take()),
       std::nullopt},
      {"after an odd chunk",
       wav_file(ByteWriter().raw(junk).chunk("fmt ", wav_format_body(33, 44100, 16)).take()),
       "over a limit: 33 channels"},
      {"rf64", wav_file(ByteWriter().chunk("fmt ", wav_format_body(40, 44100, 16)).take(), "RF64"),
       "over a limit: 40 channels"},
      {"only the first fmt counts",
       wav_file(ByteWriter()
                    .chunk("fmt ", wav_format_body(2, 44100, 16))
                    .chunk("fmt ", wav_format_body(40, 44100, 16))
                    .take()),
       std::nullopt},
      {"short format chunk", wav_file(ByteWriter().id("fmt ").u32(16).zeros(10).take()),
       "damaged audio data: short format chunk"},
      {"format chunk beyond the head",
       wav_file(ByteWriter().chunk("JUNK", Bytes(4, 0), 1000).zeros(8).take()), std::nullopt},
      {"aiff 40 channels", aiff_file(ByteWriter(true).chunk("COMM", comm_body(40, 16)).take()),
       "over a limit: 40 channels"},
      {"aifc 0 bits", aiff_file(ByteWriter(true).chunk("COMM", comm_body(2, 0)).take(), "AIFC"),
       "damaged audio data: 0 bits per sample"},
      {"aiff fine", aiff_file(ByteWriter(true).chunk("COMM", comm_body(2, 24)).take()),
       std::nullopt},
      {"short COMM chunk", aiff_file(ByteWriter(true).id("COMM").u32(18).zeros(6).take()),
       "damaged audio data: short COMM chunk"},
      {"fewer than 12 bytes", Bytes{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V'}, std::nullopt},
      {"not audio", Bytes(64, 'x'), std::nullopt},
  };
  for (const Case& c : cases) {
    // 32 is the channel limit, so 32 channels pass and 33 are refused. Bits per sample are
    // accepted up to 64.
    const auto checked = check_pcm_header(c.head, 32);
    // Has to be an ASSERT: the message comparison below dereferences c.error, which is empty for
    // the cases that should pass.
    ASSERT_EQ(checked.has_value(), !c.error.has_value()) << c.name;
    if (!checked) {
      EXPECT_EQ(checked.error().message(), *c.error) << c.name;
    }
  }
}

TEST(PcmHeaderTest, ErrorKindsFollowTheFault) {
  const auto channels =
      check_pcm_header(wav_file(ByteWriter().chunk("fmt ", wav_format_body(40, 8000, 16)).take()), 32);
  ASSERT_FALSE(channels.has_value());
  // Too many channels is a limit of the program, whereas zero bits per sample cannot describe any
  // audio and counts as damage.
  EXPECT_EQ(channels.error().kind(), AudioError::Kind::OverLimit);
  const auto bits =
      check_pcm_header(wav_file(ByteWriter().chunk("fmt ", wav_format_body(2, 8000, 0)).take()), 32);
  ASSERT_FALSE(bits.has_value());
  EXPECT_EQ(bits.error().kind(), AudioError::Kind::Damaged);
}

}  // namespace
}  // namespace sound_app::audio
