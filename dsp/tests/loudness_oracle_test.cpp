// Compares measure_loudness with ffmpeg's ebur128 filter (another implementation of the
// same standard) on float WAV fixtures. Mono and stereo only: beyond two channels the
// meter's default channel roles differ from ffmpeg's layouts.

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <regex>
#include <string>

#include "base/testing/peer_tool.h"
#include "base/testing/temp_folder.h"
#include "dsp/analysis/loudness_report.h"
#include "dsp/offline/demo_voice.h"
#include "dsp/tests/signals.h"
#include "dsp/tests/wav_fixture.h"

namespace sound_app::dsp {
namespace {

using testing::buffer_of;
using testing::sine;

// Figures start as NaN, so one that is missing from ffmpeg's output fails its EXPECT_NEAR: a
// comparison with NaN is never true.
struct PeerFigures {
  double integrated = NAN;
  double range = NAN;
  double sample_peak_db = NAN;
  double true_peak = NAN;  // linear
};

// The last value of `key=` in ffmpeg's metadata print.
std::optional<double> last_value(const std::string& text, const std::string& key) {
  // The inner replace escapes the dots of the key, so that they match only dots. The equals sign
  // after the key keeps a longer key with the same beginning from matching.
  const std::regex pattern(std::regex_replace(key, std::regex(R"(\.)"), R"(\.)") +
                           R"(=(-?[0-9.]+|-?inf|nan))");
  std::optional<double> value;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
       it != std::sregex_iterator(); ++it) {
    // Each match overwrites the one before. ffmpeg prints running figures for every frame, so the
    // last one covers the whole file. std::stod also reads inf and nan.
    value = std::stod((*it)[1].str());
  }
  return value;
}

PeerFigures ffmpeg_figures(const AudioBuffer& buffer) {
  base::testing::TempFolder folder;
  const auto wav = folder.path() / "fixture.wav";
  const auto metadata = folder.path() / "metadata.txt";
  testing::write_float_wav(wav, buffer);
  // The figures arrive by two routes: ebur128 attaches its values to the frames and ametadata
  // prints them to the file, while astats writes the sample peak to the log. The null output
  // discards the audio.
  const std::string log = testing::run_command(
      "ffmpeg -nostdin -nostats -hide_banner -i '" + wav.string() +
      "' -af 'ebur128=peak=true+sample:metadata=1,ametadata=mode=print:file=" +
      metadata.string() + ",astats=measure_perchannel=none:measure_overall=Peak_level' -f null -");
  std::ifstream in(metadata);
  const std::string frames((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  PeerFigures figures;
  figures.integrated = last_value(frames, "lavfi.r128.I").value_or(NAN);
  figures.range = last_value(frames, "lavfi.r128.LRA").value_or(NAN);
  figures.true_peak = last_value(frames, "lavfi.r128.true_peak").value_or(NAN);
  std::smatch match;
  if (std::regex_search(log, match, std::regex(R"(Peak level dB: (-?[0-9.]+|-inf))"))) {
    figures.sample_peak_db = std::stod(match[1].str());
  }
  return figures;
}

// Shapes white noise to fall by roughly 3 dB per octave by summing one-pole filters with staggered
// time constants. The factor 0.11 brings the sum back to about the level of the input.
std::vector<float> pink_noise(std::size_t frames, double amplitude) {
  const std::vector<float> white = testing::white_noise(1.0, frames, 12345);
  std::vector<float> out(frames);
  double b0 = 0, b1 = 0, b2 = 0, b3 = 0, b4 = 0, b5 = 0, b6 = 0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double w = white[i];
    b0 = 0.99886 * b0 + w * 0.0555179;
    b1 = 0.99332 * b1 + w * 0.0750759;
    b2 = 0.96900 * b2 + w * 0.1538520;
    b3 = 0.86650 * b3 + w * 0.3104856;
    b4 = 0.55000 * b4 + w * 0.5329522;
    b5 = -0.7616 * b5 - w * 0.0168980;
    out[i] = static_cast<float>((b0 + b1 + b2 + b3 + b4 + b5 + b6 + w * 0.5362) * 0.11 * amplitude);
    // Set after the sum, so that b6 adds the previous input sample and not the current one.
    b6 = w * 0.115926;
  }
  return out;
}

// Segments of 2 s alternating between -20 and -30 dBFS, so that gating and the loudness
// range have something to do.
std::vector<float> alternating_levels(std::uint32_t rate, double seconds) {
  const auto frames = static_cast<std::size_t>(seconds * rate);
  std::vector<float> out = sine(440.0, 1.0, rate, frames);
  for (std::size_t i = 0; i < frames; ++i) {
    // Integer division numbers the two-second blocks, and even blocks are loud. At 48 kHz, frames
    // 0 to 95999 are at -20 dBFS and frames 96000 to 191999 at -30 dBFS.
    const bool loud = (i / (2 * rate)) % 2 == 0;
    out[i] *= static_cast<float>(std::pow(10.0, (loud ? -20.0 : -30.0) / 20.0));
  }
  return out;
}

struct Fixture {
  const char* name;
  AudioBuffer buffer;
};

std::vector<Fixture> fixtures() {
  const std::uint32_t rate = 48000;
  const std::size_t twenty_s = 20 * rate;
  const double minus23 = std::pow(10.0, -23.0 / 20.0);
  const double minus33 = std::pow(10.0, -33.0 / 20.0);
  std::vector<Fixture> out;
  out.push_back({"1 kHz stereo sine at -23 dBFS",
                 buffer_of({sine(1000.0, minus23, rate, twenty_s),
                            sine(1000.0, minus23, rate, twenty_s)},
                           rate)});
  out.push_back({"1 kHz stereo sine at -33 dBFS",
                 buffer_of({sine(1000.0, minus33, rate, twenty_s),
                            sine(1000.0, minus33, rate, twenty_s)},
                           rate)});
  out.push_back({"alternating -20/-30 dBFS",
                 buffer_of({alternating_levels(rate, 40.0), alternating_levels(rate, 40.0)}, rate)});
  out.push_back({"pink noise", buffer_of({pink_noise(twenty_s, 0.5)}, rate)});
  out.push_back({"demo voice", synth_demo_voice(7, 60.0, 120.0f).value()});
  out.push_back({"44.1 kHz mono",
                 buffer_of({alternating_levels(44100, 30.0)}, 44100)});
  return out;
}

TEST(LoudnessOracle, AgreesWithFfmpegEbur128) {
  ORV_REQUIRE_PEER_TOOL("ffmpeg");
  for (const Fixture& fixture : fixtures()) {
    SCOPED_TRACE(fixture.name);
    const auto ours = measure_loudness(fixture.buffer);
    ASSERT_TRUE(ours.has_value());
    const PeerFigures theirs = ffmpeg_figures(fixture.buffer);
    // Both figures are optional and have to be present before they are dereferenced below.
    ASSERT_TRUE(ours->integrated_lufs && ours->loudness_range_lu);
    EXPECT_NEAR(*ours->integrated_lufs, theirs.integrated, 0.1);
    EXPECT_NEAR(*ours->loudness_range_lu, theirs.range, 0.1);
    EXPECT_NEAR(ours->peak_db, theirs.sample_peak_db, 0.01);
    // ffmpeg gives the true peak as a linear value, so it is converted first: 0.0708 becomes -23
    // dB. The tolerance is wider than for the sample peak because a true peak is estimated between
    // samples, and two interpolators need not agree closely.
    EXPECT_NEAR(ours->true_peak_dbtp, testing::db(theirs.true_peak), 0.5);
  }
}

}  // namespace
}  // namespace sound_app::dsp
