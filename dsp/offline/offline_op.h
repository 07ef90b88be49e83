#pragma once

#include <cstdint>
#include <variant>
#include <vector>

namespace sound_app::dsp {

// The kinds of offline operation, in the order of their kind byte.
enum class OfflineOpKind : std::uint8_t {
  PeakNormalize = 0,
  LoudnessNormalize = 1,
  MatchLoudness = 2,
  FadeIn = 3,
  FadeOut = 4,
  Reverse = 5,
  Stretch = 6,
  Transpose = 7,
  Speed = 8,
  ShortenSilences = 9,
  NoiseReduction = 10,
  AdaptiveNoiseReduction = 11,
  HissReduction = 12,
  DeClick = 13,
  DeClip = 14,
};

// One operation that changes the audio of a single file once. The alternative held by
// `settings` is the kind: `kind()` is its index.
struct OfflineOp {
  struct PeakNormalize {
    float target_db{};  // level of the loudest sample, dBFS
    bool operator==(const PeakNormalize&) const = default;
  };
  struct LoudnessNormalize {
    double target_lufs{};
    bool operator==(const LoudnessNormalize&) const = default;
  };
  struct MatchLoudness {
    double target_lufs{};
    double ceiling_db{};  // highest allowed peak
    bool operator==(const MatchLoudness&) const = default;
  };
  struct FadeIn {
    std::uint8_t shape{};  // FadeShape index; 4 and above count as SCurve
    bool operator==(const FadeIn&) const = default;
  };
  struct FadeOut {
    std::uint8_t shape{};
    bool operator==(const FadeOut&) const = default;
  };
  struct Reverse {
    bool operator==(const Reverse&) const = default;
  };
  struct Stretch {
    float percent{};  // new length in per cent of the old
    bool operator==(const Stretch&) const = default;
  };
  struct Transpose {
    float semitones{};
    bool operator==(const Transpose&) const = default;
  };
  struct Speed {
    float percent{};  // playback speed in per cent
    bool operator==(const Speed&) const = default;
  };
  struct ShortenSilences {
    float silence_db{};
    float min_silence_ms{};
    float keep_ms{};
    bool operator==(const ShortenSilences&) const = default;
  };
  struct NoiseReduction {
    float reduction_db{};
    float sensitivity{};
    float smoothing{};
    bool operator==(const NoiseReduction&) const = default;
  };
  struct AdaptiveNoiseReduction {
    float reduction_db{};
    float sensitivity{};
    float smoothing{};
    bool operator==(const AdaptiveNoiseReduction&) const = default;
  };
  struct HissReduction {
    float reduction_db{};
    float sensitivity{};
    float smoothing{};
    float from_hz{};
    bool operator==(const HissReduction&) const = default;
  };
  struct DeClick {
    float sensitivity{};  // used 1 to 10
    bool operator==(const DeClick&) const = default;
  };
  struct DeClip {
    float level{};     // detection level as a fraction of the peak, used 0.5 to 1
    float lower_db{};  // lowering afterwards; its magnitude is used
    bool operator==(const DeClip&) const = default;
  };

  using Settings =
      std::variant<PeakNormalize, LoudnessNormalize, MatchLoudness, FadeIn, FadeOut, Reverse,
                   Stretch, Transpose, Speed, ShortenSilences, NoiseReduction,
                   AdaptiveNoiseReduction, HissReduction, DeClick, DeClip>;

  Settings settings;

  OfflineOpKind kind() const { return static_cast<OfflineOpKind>(settings.index()); }

  // Operations that change the length of the audio, and so need every channel.
  bool changes_length() const {
    const OfflineOpKind k = kind();
    return k == OfflineOpKind::Stretch || k == OfflineOpKind::Speed ||
           k == OfflineOpKind::ShortenSilences;
  }

  friend bool operator==(const OfflineOp&, const OfflineOp&) = default;
};

// The noise print the editor learns from a selection: the transform size it was learned
// with and the mean magnitude of each frequency bin.
struct NoiseProfile {
  std::uint32_t size{};
  std::vector<float> magnitudes;
  std::uint32_t sample_rate = 0;  // of the file it was learned from, which gives the bins' frequencies
  float seconds = 0.0f;  // the length of the selection it was learned from, which the panels name

  friend bool operator==(const NoiseProfile&, const NoiseProfile&) = default;
};

}  // namespace sound_app::dsp
