#pragma once

// Second-order filter sections: their coefficient forms and the per-channel state
// shared by the filter bank and the de-esser's side chain.

#include <array>
#include <cstddef>

namespace sound_app::dsp {

// Coefficients already divided by a0; the default passes the signal unchanged.
struct BiquadCoefficients {
  double b0 = 1.0;
  double b1 = 0.0;
  double b2 = 0.0;
  double a1 = 0.0;
  double a2 = 0.0;
};

// Transposed direct form II state of one channel.
struct BiquadState {
  double z1 = 0.0;
  double z2 = 0.0;

  double step(const BiquadCoefficients& k, double x) {
    const double y = k.b0 * x + z1;
    z1 = k.b1 * x - k.a1 * y + z2;
    z2 = k.b2 * x - k.a2 * y;
    return y;
  }
};

inline constexpr std::size_t kMaxEffectChannels = 8;

// One section with a state slot for each of up to eight channels.
struct BiquadSection {
  BiquadCoefficients coefficients;
  std::array<BiquadState, kMaxEffectChannels> states{};
};

// cos and sin of w0 = 2 pi f / rate, with f first raised to 1 Hz and then cut to
// 0.49 x rate.
struct SectionAngle {
  double cos_w0;
  double sin_w0;
};
SectionAngle section_angle(double frequency_hz, double rate);

// alpha = sin w0 / divisor, for the fixed-alpha forms.
inline constexpr double kButterworthAlphaDivisor = 1.414;
inline constexpr double kGraphicBandAlphaDivisor = 2.82;
double alpha_from_divisor(SectionAngle angle, double divisor);
// alpha = sin w0 / (2Q), Q raised to at least 0.01.
double alpha_from_q(SectionAngle angle, double q);

BiquadCoefficients high_pass_section(SectionAngle angle, double alpha);
BiquadCoefficients low_pass_section(SectionAngle angle, double alpha);
BiquadCoefficients band_pass_section(SectionAngle angle, double alpha);
BiquadCoefficients notch_section(SectionAngle angle, double alpha);
BiquadCoefficients peaking_section(SectionAngle angle, double alpha, double gain_db);
// Shelves use alpha = sin w0 / 1.414.
BiquadCoefficients low_shelf_section(SectionAngle angle, double gain_db);
BiquadCoefficients high_shelf_section(SectionAngle angle, double gain_db);

}  // namespace sound_app::dsp
