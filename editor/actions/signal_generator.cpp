/*
 * Makes test sounds in memory from a generate request, first settling the length in frames and
 * then filling one buffer per channel. Tones and keypad tones are computed once and copied to each
 * channel, while noise differs from channel to channel. Each noise channel starts at its own place
 * in one long random sequence, reached by a jump instead of by drawing the values before it. The
 * length and the keypad samples come from the same key list and timing, which keeps the announced
 * frame count equal to what is made.
 */
#include "editor/actions/signal_generator.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "base/utf8_chars.h"

namespace sound_app::editor {
namespace {

enum class Kind : std::uint8_t { Tone = 0, Noise = 1, Silence = 2, PhoneTones = 3 };
enum class Wave : std::uint8_t { Sine = 0, Square = 1, Sawtooth = 2, Triangle = 3 };
enum class Colour : std::uint8_t { White = 0, Pink = 1, Brown = 2 };

constexpr double kMaxSeconds = 86400.0;
// The bound itself is silent: -144 dB gives amplitude 0, not a very small number.
constexpr float kSilenceBelowDb = -144.0f;
constexpr std::uint32_t kNoiseSeed = 24301;

// The keypad rows and the DTMF frequencies of ITU-T Q.23.
constexpr std::array<std::string_view, 4> kKeypadRows{"123A", "456B", "789C", "*0#D"};
constexpr std::array<double, 4> kLowHz{697.0, 770.0, 852.0, 941.0};
constexpr std::array<double, 4> kHighHz{1209.0, 1336.0, 1477.0, 1633.0};

// A number past 3 counts as phone tones, so the switch in generate_signal meets only named kinds.
Kind kind_of(const sheets::GenerateRequest& request) { return static_cast<Kind>(std::min<std::uint64_t>(request.kind, 3)); }

// Positive levels, and a level that is not a number, count as 0 dB.
float amplitude(float level_db) {
  const float level = level_db < 0.0f ? level_db : 0.0f;
  // Decibels to a linear factor: -20 dB gives 0.1 and -6 dB about 0.501.
  return level > kSilenceBelowDb ? std::pow(10.0f, level / 20.0f) : 0.0f;
}

// Takes values of zero or more only, since a negative one has no unsigned counterpart;
// generated_frames checks the duration before calling it.
std::uint64_t round_half_away(double value) { return static_cast<std::uint64_t>(std::round(value)); }

struct Key {
  double low_hz;
  double high_hz;
};

// The row gives the low frequency and the column the high one: '5' sits at row 1, column 1, so it
// sounds 770 Hz with 1336 Hz. Small letters are raised first, so 'a' finds the same key as 'A'.
std::optional<Key> key_of(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  for (std::size_t row = 0; row < kKeypadRows.size(); ++row) {
    const std::size_t column = kKeypadRows[row].find(c);
    if (column != std::string_view::npos) return Key{kLowHz[row], kHighHz[column]};
  }
  return std::nullopt;
}

// The text is cut to its played length before it is filtered, so a space or dash uses up a place
// though it adds neither tone nor pause.
std::vector<Key> keys_of(std::string_view digits) {
  std::vector<Key> keys;
  // Bytes of characters beyond ASCII are on no key.
  for (const char c : base::first_chars(digits, kPlayedDigits)) {
    if (const std::optional<Key> key = key_of(c)) keys.push_back(*key);
  }
  return keys;
}

// Counts UTF-8 characters by skipping continuation bytes, those of the form 10xxxxxx: a two-byte
// letter counts once.
std::size_t char_count(std::string_view text) {
  return static_cast<std::size_t>(
      std::ranges::count_if(text, [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct PhoneTiming {
  std::uint64_t tone;
  std::uint64_t pause;
};

// At 44100 Hz a key takes 5292 frames of tone and 3528 of pause, 8820 together. Each part is
// rounded on its own, so lengths must be built from these two numbers and not from 0.2 s times the
// rate.
PhoneTiming phone_timing(std::uint32_t rate) {
  return {round_half_away(rate * 0.12), round_half_away(rate * 0.08)};
}

// One cycle over p in [0, 1), which the caller must keep to. The sawtooth and triangle start at
// -1, and the triangle reaches 1 at p = 0.5; the sine starts at 0.
float wave_value(Wave wave, double p) {
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(2.0 * std::numbers::pi * p));
    case Wave::Square: return p < 0.5 ? 1.0f : -1.0f;
    case Wave::Sawtooth: return static_cast<float>(2.0 * p - 1.0);
    case Wave::Triangle: break;
  }
  return static_cast<float>(1.0 - 4.0 * std::abs(p - 0.5));
}

std::vector<float> tone(const sheets::GenerateRequest& request, std::uint32_t rate, std::uint64_t frames, float a) {
  const auto wave = static_cast<Wave>(std::min<std::uint64_t>(request.wave, 3));
  // A frequency below 1 Hz, or one that is not a number, becomes 1 Hz.
  const double frequency = std::isnan(request.frequency) ? 1.0 : std::max(static_cast<double>(request.frequency), 1.0);
  // The share of a cycle per frame, held to half the rate: 30000 Hz asked at 48000 Hz is made as
  // 24000 Hz, a step of 0.5.
  const double step = std::min(frequency, rate / 2.0) / rate;
  std::vector<float> samples(frames);
  double phase = 0.0;
  for (float& sample : samples) {
    sample = wave_value(wave, phase) * a;
    phase += step;
    // Keeps the phase in the range wave_value needs, and small, so that a long tone doesn't lose
    // precision as it runs.
    phase -= std::floor(phase);
  }
  return samples;
}

// Zero maps to zero, so a generator must start from another state; from there it never reaches
// zero, as the step can be undone.
std::uint32_t xorshift(std::uint32_t state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

// A linear map of 32-bit words over single bits: entry i is the image of bit i.
using BitMatrix = std::array<std::uint32_t, 32>;

// By linearity, the image of a word is the XOR of the images of its set bits: for 5 that is map[0]
// ^ map[2].
std::uint32_t applied(const BitMatrix& map, std::uint32_t word) {
  std::uint32_t image = 0;
  for (std::size_t bit = 0; bit < map.size(); ++bit) {
    if ((word >> bit) & 1u) image ^= map[bit];
  }
  return image;
}

// A 32-bit xorshift generator, its values spread over (-1, 1).
class WhiteNoise {
 public:
  // The generator after `drawn` values. A xorshift step is linear over the bits, so `drawn`
  // steps are one map, found by squaring.
  static WhiteNoise after(std::uint64_t drawn) {
    BitMatrix step;
    for (std::size_t bit = 0; bit < step.size(); ++bit) step[bit] = xorshift(1u << bit);
    WhiteNoise noise;
    // Round n holds the map for 2^n steps and uses it when that bit of `drawn` is set: 5 applies
    // the maps for 1 and 4 steps. At most 64 rounds are needed, however far the jump.
    for (; drawn != 0; drawn >>= 1) {
      if (drawn & 1u) noise.state_ = applied(step, noise.state_);
      BitMatrix twice;
      // Sending each bit's image through the map again gives the map for twice as many steps. It
      // goes to a second matrix because `step` is still being read.
      for (std::size_t bit = 0; bit < step.size(); ++bit) twice[bit] = applied(step, step[bit]);
      step = twice;
    }
    return noise;
  }

  float next() {
    state_ = xorshift(state_);
    // Scales the state to 0..1 and then to -1..1: a state of 2^31 gives 0.
    return static_cast<float>(state_) * 0x1p-32f * 2.0f - 1.0f;
  }

 private:
  std::uint32_t state_ = kNoiseSeed;
};

// The pink filter: a fixed set of one-pole filters summed.
class PinkFilter {
 public:
  float next(float w) {
    b_[0] = 0.99886f * b_[0] + 0.055518f * w;
    b_[1] = 0.99332f * b_[1] + 0.075076f * w;
    b_[2] = 0.969f * b_[2] + 0.153852f * w;
    b_[3] = 0.8665f * b_[3] + 0.310486f * w;
    b_[4] = 0.55f * b_[4] + 0.532952f * w;
    b_[5] = -0.7616f * b_[5] - 0.016898f * w;
    const float v = (b_[0] + b_[1] + b_[2] + b_[3] + b_[4] + b_[5] + b_[6] + 0.5362f * w) * 0.11f;
    // Stored after the sum, so this term adds the previous input to each output, not the current
    // one.
    b_[6] = 0.115926f * w;
    return v;
  }

 private:
  std::array<float, 7> b_{};
};

// The brown filter: a leaky integrator.
class BrownFilter {
 public:
  float next(float w) {
    // The state stays within 0.998 either way, so the output can reach about 3.49; fill_noise
    // clamps it.
    s_ = std::clamp(s_ + 0.02f * w, -1.0f, 1.0f) * 0.998f;
    return 3.5f * s_;
  }

 private:
  float s_ = 0.0f;
};

// Channels first .. first + Lanes - 1 of the noise, made side by side so that the processor
// overlaps their chains of dependent steps. One white sequence runs across the channels, each
// channel's filter starting afresh.
template <class Filter, std::size_t Lanes>
void fill_noise(dsp::ChannelList& list, std::size_t first, float a) {
  // The first channel's length stands for all of them, so the channels must be equally long.
  const std::size_t frames = list.front().size();
  std::array<WhiteNoise, Lanes> white;
  std::array<Filter, Lanes> filters{};
  std::array<float*, Lanes> out{};
  for (std::size_t lane = 0; lane < Lanes; ++lane) {
    // Channel c begins after c * frames values, just where the channel before it ends. The samples
    // are therefore the same whether channels are made in pairs or singly.
    white[lane] = WhiteNoise::after(static_cast<std::uint64_t>(first + lane) * frames);
    out[lane] = list[first + lane].data();
  }
  for (std::size_t i = 0; i < frames; ++i) {
    for (std::size_t lane = 0; lane < Lanes; ++lane) {
      // The clamp comes before the level, so no peak exceeds `a`, whatever the filter puts out.
      out[lane][i] = std::clamp(filters[lane].next(white[lane].next()), -1.0f, 1.0f) * a;
    }
  }
}

// Works in pairs and does an odd last channel alone: three channels are made as 0 with 1, then 2.
template <class Filter>
void fill_channels(dsp::ChannelList& list, float a) {
  std::size_t first = 0;
  for (; first + 2 <= list.size(); first += 2) fill_noise<Filter, 2>(list, first, a);
  if (first < list.size()) fill_noise<Filter, 1>(list, first, a);
}

// White noise needs no filter; this lets it share the loop of the filtered colours.
struct PassWhite {
  float next(float w) const { return w; }
};

dsp::ChannelList noise(const sheets::GenerateRequest& request, std::size_t channels, std::uint64_t frames, float a) {
  const auto colour = static_cast<Colour>(std::min<std::uint64_t>(request.colour, 2));
  dsp::ChannelList list;
  list.reserve(channels);
  for (std::size_t c = 0; c < channels; ++c) list.emplace_back(frames);
  switch (colour) {
    case Colour::White: fill_channels<PassWhite>(list, a); break;
    case Colour::Pink: fill_channels<PinkFilter>(list, a); break;
    case Colour::Brown: fill_channels<BrownFilter>(list, a); break;
  }
  return list;
}

std::vector<float> phone_tones(std::string_view digits, std::uint32_t rate, float a_total) {
  const std::vector<Key> keys = keys_of(digits);
  const PhoneTiming timing = phone_timing(rate);
  // A 5 ms fade at both ends of a tone, 240 frames at 48000 Hz, which avoids clicks.
  const float ramp = static_cast<float>(rate) * 0.005f;
  // Two sines can add up to 2, so each gets half the level.
  const double a = a_total / 2.0;
  std::vector<float> samples(keys.size() * (timing.tone + timing.pause));
  auto at = samples.begin();
  for (const Key& key : keys) {
    for (std::uint64_t k = 0; k < timing.tone; ++k) {
      const double t = static_cast<double>(k) / rate;
      const double envelope = std::min(static_cast<double>(std::min(k, timing.tone - k)) / ramp, 1.0);
      *at++ = static_cast<float>(
          envelope * (std::sin(2.0 * std::numbers::pi * key.low_hz * t) + std::sin(2.0 * std::numbers::pi * key.high_hz * t)) *
          a);
    }
    // The vector starts out as zeros, so stepping over the pause leaves it silent.
    at += static_cast<std::ptrdiff_t>(timing.pause);
  }
  return samples;
}

// Needs at least one channel, or `channels - 1` would wrap round; generate_signal raises 0 to 1
// first. The last channel takes the samples by move, saving one copy.
dsp::ChannelList copied_to(std::vector<float> samples, std::size_t channels) {
  dsp::ChannelList list(channels - 1, samples);
  list.push_back(std::move(samples));
  return list;
}

}  // namespace

std::expected<std::uint64_t, base::AudioError> generated_frames(const sheets::GenerateRequest& request,
                                                                std::uint32_t sample_rate) {
  if (kind_of(request) == Kind::PhoneTones) {
    if (char_count(request.digits) > kMaxDigitsText) return std::unexpected(base::AudioError::invalid_request("too many digits"));
    const PhoneTiming timing = phone_timing(sample_rate);
    // A text without a single key gives 0 frames, not a refusal.
    return keys_of(request.digits).size() * (timing.tone + timing.pause);
  }
  const double seconds = request.seconds;
  // Written as a negated range because every comparison with NaN is false, so NaN is refused too.
  if (!(seconds >= 0.0 && seconds <= kMaxSeconds)) {
    return std::unexpected(base::AudioError::invalid_request("duration out of range"));
  }
  return round_half_away(sample_rate * seconds);
}

std::expected<dsp::AudioBuffer, base::AudioError> generate_signal(const sheets::GenerateRequest& request,
                                                                std::uint32_t sample_rate, std::size_t channels) {
  // Settled before any samples are allocated, so a refused request costs no memory.
  const auto frames = generated_frames(request, sample_rate);
  if (!frames) return std::unexpected(frames.error());
  channels = std::max<std::size_t>(channels, 1);
  const float a = amplitude(request.level);
  dsp::AudioBuffer buffer;
  buffer.sample_rate = sample_rate;
  switch (kind_of(request)) {
    case Kind::Tone: buffer.channels = copied_to(tone(request, sample_rate, *frames, a), channels); break;
    case Kind::Noise: buffer.channels = noise(request, channels, *frames, a); break;
    case Kind::Silence: return dsp::AudioBuffer::silent(sample_rate, channels, *frames);
    case Kind::PhoneTones: buffer.channels = copied_to(phone_tones(request.digits, sample_rate, a), channels); break;
  }
  return buffer;
}

}  // namespace sound_app::editor
