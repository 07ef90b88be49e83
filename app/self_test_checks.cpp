/*
 * Runs the audio operations on generated signals and compares the results with known figures.
 * `self_test_checks` binds a table of checks to the services; each check makes sure that the
 * services it needs are set, runs them and returns success or a text saying what went wrong. The
 * three format checks share `encode_decode_round_trip`, which works in memory, while the two
 * session checks use a folder of their own.
 */
#include "app/self_test_checks.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <fmt/format.h>

#include "app/selftest_folder.h"
#include "audio/pcm_header.h"
#include "base/number_text.h"

namespace sound_app::app {

namespace {

constexpr float kTwoPi = 6.2831855f;
constexpr std::uint32_t kRate = 48000;

// The operation is text for the message, not always the name of the member tested: an unset
// `mix_demo_session` is reported as "render_session_range".
std::unexpected<std::string> missing(std::string_view operation) {
  return std::unexpected(fmt::format("{} is not part of this build yet", operation));
}

std::unexpected<std::string> instead_of(std::string_view what, base::Number got, base::Number wanted) {
  return std::unexpected(fmt::format("{}: {} instead of {}", what, got, wanted));
}

std::size_t frames_of_first_channel(const dsp::AudioBuffer& buffer) {
  return buffer.channels.empty() ? 0 : buffer.channels.front().size();
}

audio::ExportMetadata plain_export() {
  audio::ExportMetadata metadata;
  metadata.dither = true;
  return metadata;
}

// Compares the first channel sample by sample with a second copy of the encoded tone. One 24-bit
// step is about 0.00000012, so the limit of 0.00001 leaves room for rounding and dither.
CheckResult check_wav24_round_trip(const SelfTestServices& services) {
  const auto decoded =
      encode_decode_round_trip(services, audio::ExportFormat{audio::ExportFormat::Wav{audio::PcmDepth::Int24}}, "wav");
  if (!decoded) {
    return std::unexpected(decoded.error());
  }
  const dsp::AudioBuffer reference = test_tone(440.0f, 0.5f, 1.0f);
  const std::vector<float>& got = decoded->channels.front();
  const std::vector<float>& want = reference.channels.front();
  float largest = 0.0f;
  // Stops at the shorter length so that neither channel is read past its end; the length check
  // below reports a mismatch.
  for (std::size_t i = 0; i < std::min(got.size(), want.size()); ++i) {
    const float difference = std::fabs(got[i] - want[i]);
    if (!std::isnan(difference)) {
      largest = std::max(largest, difference);
    }
  }
  if (!(largest <= 0.00001f)) {
    return instead_of("largest difference", base::number(largest), base::number(0));
  }
  if (got.size() != want.size()) {
    return instead_of("length", base::number(static_cast<float>(got.size())),
                      base::number(static_cast<float>(want.size())));
  }
  return {};
}

CheckResult check_flac_round_trip(const SelfTestServices& services) {
  const auto decoded = encode_decode_round_trip(services, audio::ExportFormat{audio::ExportFormat::Flac{24}}, "flac");
  if (!decoded) {
    return std::unexpected(decoded.error());
  }
  // Sample 900 of the tone falls at 900 * 440 / 48000 = 8.25 cycles, a crest, so the source peaks
  // at 0.5 and a lossless result must come very close to it.
  const float peak = peak_of(*decoded);
  if (!(std::fabs(peak - 0.5f) <= 0.0001f)) {
    return instead_of("peak", base::number(peak), base::number(0.5f));
  }
  return {};
}

CheckResult check_opus_round_trip(const SelfTestServices& services) {
  const auto decoded = encode_decode_round_trip(services, audio::ExportFormat{audio::ExportFormat::Opus{96}}, "opus");
  if (!decoded) {
    return std::unexpected(decoded.error());
  }
  const std::size_t frames = frames_of_first_channel(*decoded);
  if (frames != kRate) {
    return instead_of("length", base::number(static_cast<float>(frames)),
                      base::number(static_cast<float>(kRate)));
  }
  // Opus is lossy, so the peak may lie between 0.42 and 0.58, whereas the length must match
  // exactly.
  const float peak = peak_of(*decoded);
  if (!(std::fabs(peak - 0.5f) <= 0.08f)) {
    return instead_of("peak", base::number(peak), base::number(0.5f));
  }
  return {};
}

CheckResult check_amplify_and_limiter(const SelfTestServices& services) {
  if (!services.apply_effect_offline) {
    return missing("apply_effect_offline");
  }
  dsp::AudioBuffer quiet = test_tone(440.0f, 0.25f, 0.5f);
  // About 6.02 dB, the gain that doubles an amplitude: 0.25 becomes 0.5.
  const float doubling_db = 20.0f * std::log10(2.0f);
  services.apply_effect_offline(quiet, session::Effect(session::Gain{doubling_db}), 0,
                                frames_of_first_channel(quiet), std::nullopt);
  const float amplified = peak_of(quiet);
  if (!(std::fabs(amplified - 0.5f) <= 0.01f)) {
    return instead_of("peak after +6 dB", base::number(amplified), base::number(0.5f));
  }
  dsp::AudioBuffer loud = test_tone(440.0f, 0.9f, 0.5f);
  services.apply_effect_offline(loud, session::Effect(session::Limiter{-6.0f, 0.0f, 100.0f}), 0,
                                frames_of_first_channel(loud), std::nullopt);
  const float limited = peak_of(loud);
  // The bound is 10^(-5.9 / 20), which allows 0.1 dB over the -6 dB given to the limiter, itself
  // an amplitude of about 0.501.
  if (limited > 0.50699067f) {
    return std::unexpected(fmt::format("the limiter let {} through", base::number(limited)));
  }
  return {};
}

CheckResult check_loudness_match(const SelfTestServices& services) {
  if (!services.synth_demo_voice) {
    return missing("synth_demo_voice");
  }
  if (!services.apply_loudness_match) {
    return missing("apply_loudness_match");
  }
  if (!services.measure_loudness) {
    return missing("measure_loudness");
  }
  auto voice = services.synth_demo_voice(3, 6.0, 140.0f);
  // A missing voice is replaced by a silent buffer instead of ending the check here, so the steps
  // below decide the outcome.
  dsp::AudioBuffer buffer = voice ? std::move(*voice) : dsp::AudioBuffer::silent(kRate, 1, 0);
  if (const auto matched = services.apply_loudness_match(buffer, -16.0, -1.0); !matched) {
    return std::unexpected(matched.error().message());
  }
  const auto report = services.measure_loudness(buffer);
  if (!report) {
    return std::unexpected(report.error().message());
  }
  if (!report->integrated_lufs) {
    return std::unexpected(std::string("no loudness was measured"));
  }
  const auto loudness = static_cast<float>(*report->integrated_lufs);
  // Accepts -16.6 to -15.4. A NaN fails too, because its comparison is false and the negation
  // makes that an error.
  if (!(std::fabs(loudness + 16.0f) <= 0.6f)) {
    return instead_of("loudness", base::number(loudness), base::number(-16.0f));
  }
  return {};
}

CheckResult check_tone_removal(const SelfTestServices& services) {
  if (!services.attenuate_spectral_region) {
    return missing("attenuate_spectral_region");
  }
  dsp::AudioBuffer tone = test_tone(3000.0f, 0.4f, 1.0f);
  // Surrounds the 3000 Hz tone in frequency and covers the middle half of its 48000 frames.
  const dsp::SpectralRegion region{12000, 36000, 2500.0f, 3500.0f};
  const auto edited = services.attenuate_spectral_region(
      tone, region, [](std::uint64_t, float) { return 1.0f; }, dsp::SpectralEditMode::Remove, 0.0f,
      std::nullopt);
  if (!edited) {
    return std::unexpected(edited.error().message());
  }
  const std::vector<float> empty;
  const std::vector<float>& channel = tone.channels.empty() ? empty : tone.channels.front();
  float sum = 0.0f;
  std::size_t count = 0;
  // Measures frames 20000 to 27999, 8000 inside either edge of the region, to stay clear of the
  // transitions. Untouched, the tone would have an RMS of 0.4 / sqrt(2), about 0.28.
  for (std::size_t i = 20000; i < std::min<std::size_t>(28000, channel.size()); ++i) {
    sum += channel[i] * channel[i];
    ++count;
  }
  // Too short a result has no middle to measure and fails with NaN.
  const float rms = std::sqrt(sum / static_cast<float>(count));
  if (!(rms <= 0.02f)) {
    return std::unexpected(fmt::format("the tone stayed at {}", base::number(rms)));
  }
  return {};
}

CheckResult check_demo_mix(const SelfTestServices& services) {
  if (!services.mix_demo_session) {
    return missing("render_session_range");
  }
  const auto folder = selftest_folder("session");
  if (!folder) {
    return std::unexpected(folder.error());
  }
  const auto mix = services.mix_demo_session(*folder);
  if (!mix) {
    return std::unexpected(mix.error());
  }
  // The folder is removed before the mix is judged, so this also happens for a wrong result; a
  // failed removal does not fail the check.
  std::error_code ignored;
  std::filesystem::remove_all(*folder, ignored);
  const std::size_t frames = frames_of_first_channel(*mix);
  const float peak = peak_of(*mix);
  // 960000 frames are 20 seconds at 48000 Hz; the peak limit catches a mix that is long enough but
  // silent.
  if (frames < 960000 || !(peak >= 0.05f)) {
    return std::unexpected(
        fmt::format("the mix is {} frames, peak {}", base::number(frames), base::number(peak)));
  }
  return {};
}

CheckResult check_session_round_trip(const SelfTestServices& services) {
  if (!services.reopen_demo_session) {
    return missing("open_session_file");
  }
  const auto folder = selftest_folder("project");
  if (!folder) {
    return std::unexpected(folder.error());
  }
  const auto counts = services.reopen_demo_session(*folder);
  if (!counts) {
    return std::unexpected(counts.error());
  }
  std::error_code ignored;
  std::filesystem::remove_all(*folder, ignored);
  if (counts->tracks != 4 || counts->markers != 3) {
    return std::unexpected(fmt::format("{} tracks and {} markers came back",
                                       base::number(counts->tracks), base::number(counts->markers)));
  }
  return {};
}

}  // namespace

// Fills two channels with the same sine. The frame count is cut to a whole number, so 0.5 seconds
// give 24000 frames; a zero, negative or NaN length gives none. The phase is computed from the
// index, not summed up, so rounding errors do not accumulate.
dsp::AudioBuffer test_tone(float frequency_hz, float amplitude, float seconds) {
  const float wanted = seconds * static_cast<float>(kRate);
  const auto frames = wanted > 0.0f ? static_cast<std::size_t>(wanted) : std::size_t{0};
  std::vector<float> samples(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    samples[i] = std::sin(static_cast<float>(i) * frequency_hz * kTwoPi / static_cast<float>(kRate)) *
                 amplitude;
  }
  dsp::AudioBuffer buffer;
  buffer.sample_rate = kRate;
  buffer.channels = {samples, samples};
  return buffer;
}

// Skips NaN samples and gives 0 for an empty buffer, so the result is never NaN.
float peak_of(const dsp::AudioBuffer& buffer) {
  float peak = 0.0f;
  for (const std::vector<float>& channel : buffer.channels) {
    for (const float sample : channel) {
      if (!std::isnan(sample)) {
        peak = std::max(peak, std::fabs(sample));
      }
    }
  }
  return peak;
}

// Encodes a one-second tone, has the header checked and decodes it again. The services are tested
// for presence before any work starts. A successful result has exactly two channels, which lets
// callers use front() without a check.
std::expected<dsp::AudioBuffer, std::string> encode_decode_round_trip(const SelfTestServices& services,
                                                                      const audio::ExportFormat& format,
                                                                      std::string_view extension) {
  if (!services.write_compressed_audio) {
    return missing("write_compressed_audio");
  }
  if (!services.check_pcm_header) {
    return missing("describe_pcm_header");
  }
  if (!services.decode_stream) {
    return missing("decode_audio_stream");
  }
  const dsp::AudioBuffer tone = test_tone(440.0f, 0.5f, 1.0f);
  base::MemorySink sink;
  if (const auto written = services.write_compressed_audio(sink, tone, format, plain_export()); !written) {
    return std::unexpected(written.error().message());
  }
  const std::span<const std::uint8_t> bytes(sink.bytes);
  // first() must not ask for more bytes than there are, so a shorter output is passed on whole for
  // the header check to judge.
  const auto head = bytes.first(std::min(bytes.size(), audio::kPcmHeaderBytes));
  if (const auto header = services.check_pcm_header(head, session::AudioLimits{}.max_channels); !header) {
    return std::unexpected(header.error().message());
  }
  audio::MemorySource source(bytes);
  auto decoded = services.decode_stream(source, std::string(extension), session::AudioLimits{});
  if (!decoded) {
    return std::unexpected(decoded.error().message());
  }
  if (decoded->samples.channels.size() != 2) {
    return std::unexpected(
        fmt::format("{} channels came back", base::number(decoded->samples.channels.size())));
  }
  return std::move(decoded->samples);
}

std::vector<SelfTestCheck> self_test_checks(const SelfTestServices& services) {
  using Check = CheckResult (*)(const SelfTestServices&);
  constexpr std::pair<std::string_view, Check> kTable[] = {
      {"WAV 24-bit save and open", check_wav24_round_trip},
      {"FLAC save and open", check_flac_round_trip},
      {"Opus save and open", check_opus_round_trip},
      {"Amplify and limiter", check_amplify_and_limiter},
      {"Match loudness to the podcast target", check_loudness_match},
      {"Remove a tone in the spectrum", check_tone_removal},
      {"Mix the demo session", check_demo_mix},
      {"Save and open a session", check_session_round_trip},
  };
  std::vector<SelfTestCheck> checks;
  for (const auto& [name, check] : kTable) {
    // The services are captured by value, so a check can still run after the caller's object has
    // gone.
    checks.push_back({name, [services, check] { return check(services); }});
  }
  return checks;
}

}  // namespace sound_app::app
