// The FLAC writer's bytes for a few fixed inputs, pinned by their BLAKE3
// digests: any change to the encoder's speed or memory use must leave every
// byte of its output as it was.

#include <gtest/gtest.h>
#include <tbb/task_arena.h>

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "audio/flac/flac_writer.h"
#include "base/blake3.h"
#include "base/byte_sink.h"
#include "dsp/audio_buffer.h"

namespace sound_app::audio {
namespace {

// Uniform noise in [-1, 1) from the raw output of a fixed generator, so the
// samples are the same on every standard library.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : random_(seed) {}
  double next() { return static_cast<double>(random_()) * 0x1p-31 - 1.0; }

 private:
  std::mt19937 random_;
};

// Voiced syllables (a 120 Hz buzz with formant-like partials under a
// syllable envelope) with pauses, over a steady noise floor; the right channel
// is the left one a little later and quieter, with its own noise.
dsp::ChannelList speech_with_noise(std::size_t frames, std::uint32_t rate) {
  dsp::ChannelList channels(2, std::vector<float>(frames));
  Noise noise(11);
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const double syllable = std::fmod(t, 0.45);
    const double envelope = syllable < 0.3 ? std::sin(M_PI * syllable / 0.3) : 0.0;
    double voice = 0.0;
    for (int harmonic = 1; harmonic <= 12; ++harmonic) {
      const double weight = harmonic == 4 || harmonic == 9 ? 0.5 : 0.12 / harmonic;
      voice += weight * std::sin(2 * M_PI * 120.0 * harmonic * t + 0.3 * std::sin(2 * M_PI * 3 * t));
    }
    channels[0][i] = static_cast<float>(0.4 * envelope * voice + 0.01 * noise.next());
    const std::size_t late = i >= 37 ? i - 37 : 0;
    channels[1][i] = static_cast<float>(0.8 * channels[0][late] + 0.01 * noise.next());
  }
  return channels;
}

// Three detuned chords with a bass line and cymbal-like noise bursts, full
// range, with one channel per entry of `pans`.
dsp::ChannelList music_like(std::size_t frames, std::uint32_t rate, std::vector<double> pans) {
  dsp::ChannelList channels(pans.size(), std::vector<float>(frames));
  Noise noise(23);
  constexpr double kChords[3][3] = {{261.6, 329.6, 392.0}, {220.0, 277.2, 329.6}, {174.6, 220.0, 261.6}};
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / rate;
    const auto& chord = kChords[static_cast<std::size_t>(t / 0.7) % 3];
    double tone = 0.0;
    for (const double pitch : chord) {
      tone += 0.2 * std::sin(2 * M_PI * pitch * t) + 0.1 * std::sin(2 * M_PI * pitch * 1.003 * t);
    }
    tone += 0.35 * std::sin(2 * M_PI * chord[0] / 4 * t);
    const double beat = std::fmod(t, 0.35);
    const double hat = beat < 0.05 ? (1.0 - beat / 0.05) * 0.3 * noise.next() : 0.0;
    for (std::size_t c = 0; c < pans.size(); ++c) {
      channels[c][i] = static_cast<float>(pans[c] * tone + (1.0 - pans[c]) * hat);
    }
  }
  return channels;
}

struct ReferenceCase {
  std::string name;
  dsp::ChannelList channels;
  std::uint32_t rate;
  std::uint16_t bits;
  bool dither;
  std::string blake3;
};

std::string hex(const base::Blake3Digest& digest) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const std::uint8_t byte : digest) {
    text += kDigits[byte >> 4];
    text += kDigits[byte & 15];
  }
  return text;
}

std::string written_digest(const ReferenceCase& input) {
  auto buffer = dsp::AudioBuffer::create(input.channels, input.rate);
  EXPECT_TRUE(buffer.has_value());
  base::MemorySink sink;
  auto written = write_flac(sink, *buffer, input.bits, input.dither, {}, {});
  EXPECT_TRUE(written.has_value()) << (written ? "" : written.error().message());
  return hex(base::blake3_hash(sink.bytes));
}

TEST(FlacReferenceBytes, EveryInputGivesTheBytesItAlwaysGave) {
  const std::vector<ReferenceCase> cases = {
      {"speech_16", speech_with_noise(44100 * 4 + 1234, 44100), 44100, 16, false,
       "b8c22dae35fcd834272d4e8e277d63757cbebb0feaa96143d453f3d24ef11263"},
      {"speech_16_dithered", speech_with_noise(44100 * 2, 44100), 44100, 16, true,
       "7078507c4fa7894c321850c29e7dd8be085e14f66f48636507deff407fe6cf29"},
      {"music_24", music_like(48000 * 3 + 77, 48000, {0.9, 0.6}), 48000, 24, false,
       "762115f360ce55a69622609608860a72f00e9895c320963811f00c5da38f5a5a"},
      {"music_16_mono", music_like(44100 * 2, 44100, {1.0}), 44100, 16, false,
       "c781526b0555b459bfb3060371afa2c7ef6d5d5bbad6caf7991150a29aae3826"},
      {"music_24_six_channels", music_like(48000 + 4096, 48000, {1.0, 0.8, 0.6, 0.4, 0.2, 0.0}), 48000,
       24, false, "24139a733e33b6b9f43a479006737a56edcaad978ea6a5a77deded9fb3fa8959"},
  };
  for (const ReferenceCase& input : cases) {
    std::string one_worker;
    tbb::task_arena(1).execute([&] { one_worker = written_digest(input); });
    std::string many_workers;
    tbb::task_arena(8).execute([&] { many_workers = written_digest(input); });
    EXPECT_EQ(one_worker, input.blake3) << input.name;
    EXPECT_EQ(many_workers, input.blake3) << input.name;
  }
}

}  // namespace
}  // namespace sound_app::audio
