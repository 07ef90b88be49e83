// Decoded samples of WAV files of every plain PCM form and of FLAC, pinned by
// BLAKE3 digests of the floats: however decoding is sped up, every sample it
// gives must stay what it was.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "audio/decode.h"
#include "audio/flac/flac_writer.h"
#include "base/blake3.h"
#include "base/byte_sink.h"
#include "base/testing/temp_folder.h"

namespace sound_app::audio {
namespace {

void put_le(std::vector<std::uint8_t>& out, std::uint64_t value, unsigned bytes) {
  for (unsigned i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// Raw sample words from a fixed generator, spanning every bit of the word,
// with the extremes of the range now and then.
std::uint32_t word(std::uint32_t& state, std::size_t i) {
  state = state * 1664525u + 1013904223u;
  if (i % 997 == 0) return 0x80000000u;
  if (i % 991 == 0) return 0x7FFFFFFFu;
  return state;
}

// A WAV file of `frames` frames (and `extra_bytes` bytes of a cut-off frame)
// of `bytes_per_sample`-byte samples in the given format tag (1 integer PCM,
// 3 floating point). Floating-point samples are finite values in [-1, 1] with
// NaN and infinity now and then.
std::vector<std::uint8_t> wav(unsigned format_tag, unsigned bytes_per_sample, unsigned channels,
                              std::size_t frames, std::size_t extra_bytes = 0) {
  const std::size_t data_bytes = frames * channels * bytes_per_sample + extra_bytes;
  std::vector<std::uint8_t> out;
  for (const char c : std::string("RIFF")) out.push_back(static_cast<std::uint8_t>(c));
  put_le(out, 36 + data_bytes + (data_bytes & 1), 4);
  for (const char c : std::string("WAVEfmt ")) out.push_back(static_cast<std::uint8_t>(c));
  put_le(out, 16, 4);
  put_le(out, format_tag, 2);
  put_le(out, channels, 2);
  put_le(out, 44100, 4);
  put_le(out, 44100 * channels * bytes_per_sample, 4);
  put_le(out, channels * bytes_per_sample, 2);
  put_le(out, 8 * bytes_per_sample, 2);
  for (const char c : std::string("data")) out.push_back(static_cast<std::uint8_t>(c));
  put_le(out, data_bytes, 4);
  std::uint32_t state = 12345;
  for (std::size_t i = 0; i < frames * channels; ++i) {
    const std::uint32_t raw = word(state, i);
    if (format_tag == 3 && bytes_per_sample == 4) {
      float value = static_cast<float>(static_cast<std::int32_t>(raw)) * 0x1p-31f;
      if (i % 1009 == 0) value = i % 2 == 0 ? std::numeric_limits<float>::quiet_NaN() : std::numeric_limits<float>::infinity();
      put_le(out, std::bit_cast<std::uint32_t>(value), 4);
    } else if (format_tag == 3) {
      put_le(out, std::bit_cast<std::uint64_t>(static_cast<double>(static_cast<std::int32_t>(raw)) * 0x1p-31), 8);
    } else {
      put_le(out, raw >> (32 - 8 * bytes_per_sample), bytes_per_sample);
    }
  }
  out.resize(out.size() + extra_bytes, 0x55);
  if (data_bytes & 1) out.push_back(0);
  return out;
}

std::vector<std::uint8_t> flac(std::uint16_t bits, std::size_t frames) {
  std::uint32_t state = 777;
  dsp::ChannelList channels(2, std::vector<float>(frames));
  for (std::size_t i = 0; i < frames; ++i) {
    const auto left = static_cast<std::int32_t>(word(state, i)) >> 8;
    channels[0][i] = static_cast<float>(left) * 0x1p-23f;
    channels[1][i] = static_cast<float>((left >> 2) + static_cast<std::int32_t>(i % 64)) * 0x1p-23f;
  }
  base::MemorySink sink;
  auto buffer = dsp::AudioBuffer::create(std::move(channels), 48000);
  EXPECT_TRUE(buffer && write_flac(sink, *buffer, bits, false, {}, {}));
  return sink.bytes;
}

std::string decoded_digest(const std::filesystem::path& file) {
  const auto decoded = decode_audio_file(file, session::AudioLimits{});
  if (!decoded) return "error: " + decoded.error().message();
  base::Blake3Hasher hasher;
  for (const auto& channel : decoded->samples.channels) {
    hasher.update(std::span(reinterpret_cast<const std::uint8_t*>(channel.data()), channel.size() * sizeof(float)));
  }
  std::string text = decoded->codec + " " + std::to_string(decoded->samples.channels.size()) + "x" +
                     std::to_string(decoded->samples.frames()) + " ";
  static constexpr char kDigits[] = "0123456789abcdef";
  for (const std::uint8_t byte : hasher.finalize()) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

TEST(DecodeReferenceSamples, EveryFormGivesTheSamplesItAlwaysGave) {
  struct Case {
    std::string name;
    std::vector<std::uint8_t> bytes;
    std::string digest;
  };
  const std::vector<Case> cases = {
      {"u8_stereo.wav", wav(1, 1, 2, 30011), "pcm_u8 2x30011 bf3749f09e4e220c9a2ecc4cdb134755347c5edbe216d49b9c722a1e1fd7760e"},
      {"s16_mono.wav", wav(1, 2, 1, 30011), "pcm_s16le 1x30011 ccc18aee9ae80a41c577d01415e0846f28345fa8b0c4e557df77e561e3389a5b"},
      {"s16_stereo.wav", wav(1, 2, 2, 300007), "pcm_s16le 2x300007 2b9a5a42dd1f46aa674d637960ef9e597ffeb610a9ccba6b4b300476e99429a7"},
      {"s24_stereo.wav", wav(1, 3, 2, 300007), "pcm_s24le 2x300007 6b71272ff96378d02684f6ea1aa259e34e027e8d731a50045880bef2f5f79167"},
      {"s24_stereo_cut_off_frame.wav", wav(1, 3, 2, 20000, 5), "pcm_s24le 2x20000 67aa5bd97885c0bf58b9e04aa930bf17806b389e9fe26023b4dcfee430341749"},
      // Once the demuxer's packets of 4 KiB held 682 such frames, and the 5 bytes came alone.
      {"s24_stereo_cut_off_last_packet.wav", wav(1, 3, 2, 682 * 30, 5),
       "pcm_s24le 2x20460 62f1e95516ea19d1cbcc3c5546643517770f662f51737cc6c77519c84b664219"},
      // Its packets of 4 MiB hold 699050 such frames: the last one is 5 bytes, a damaged packet.
      {"s24_stereo_cut_off_last_large_packet.wav", wav(1, 3, 2, 699'050 * 2, 5),
       "pcm_s24le 2x1398100 c8cb45ff9e0488183caae84dd9e4f0bdb775e14776f896791ce21834f50653c5"},
      {"s32_six_channels.wav", wav(1, 4, 6, 20000), "pcm_s32le 6x20000 4c98f02b65975ac7854a0152d79e512de489cbf867bbfd36246714d20185616f"},
      {"f32_stereo.wav", wav(3, 4, 2, 70001), "pcm_f32le 2x70001 d64e1264572c5c5370fad739aceabe38ac6d5c132e5a154909043cb8b59d1fa4"},
      {"f64_mono.wav", wav(3, 8, 1, 70001), "pcm_f64le 1x70001 95485b561c4cc14454dc1d703816cccdd8c769841a5416b1da61a2bbf1c77e52"},
      {"s16.flac", flac(16, 100003), "flac 2x100003 0eb8cec496e1c5ef285e31dd1cae93b88e7e802a3fb2f315ce81696f56a397ba"},
      {"s24.flac", flac(24, 100003), "flac 2x100003 de8c60759f3e32208a8b5d8681dcbd8e0d271eb6be3136978d561d6766af86cc"},
  };
  base::testing::TempFolder folder;
  for (const Case& c : cases) {
    EXPECT_EQ(decoded_digest(folder.write(c.name, c.bytes)), c.digest) << c.name;
  }
}

}  // namespace
}  // namespace sound_app::audio
